#pragma once

#include "foundation/util/CloseEvent.h"

#include <QString>
#include <functional>

namespace foundation::util {

class AlertPresenter;

// The facility through which the app tells the user something: a modal dialog in the platform's
// style with its text and title looked up in the "Alert" bundle (a text that is no key there is shown
// as it is). One alert shows at a time: one asked for while another shows is dropped, and its close
// handler is never called. Not to be confused with its twin foundation::view::Alert (view/Alert.h),
// the plain message pop-up.
class Alert {
public:
    static inline const QString ALERT_RESOURCE_BUNDLE = QStringLiteral("Alert");
    static constexpr quint32 YES = 1;
    static constexpr quint32 NO = 2;
    static constexpr quint32 OK = 4;
    static constexpr quint32 CANCEL = 8;

    using CloseHandler = std::function<void(CloseEvent&)>;

    Alert() = delete;

    static void show(const QString& resourceIDOrText,
                     const QString& resourceIDOrTitle = QStringLiteral("defaultTitle"), quint32 flags = OK,
                     CloseHandler closeHandler = {});

    // True from the moment an alert is asked for until that alert closes.
    static bool isShowing();

    // The presenter the dialogs go to (not owned); nullptr when there is none. Without one an alert
    // is only traced to the debug output and nothing is held showing.
    static void setPresenter(AlertPresenter* presenter);
    static AlertPresenter* presenter();

    // Tests: forgets a showing alert (its dialog is left to its presenter).
    static void resetForTests();
};

} // namespace foundation::util
