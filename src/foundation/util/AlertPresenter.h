#pragma once

namespace foundation::view {
class Alert;
}

namespace foundation::util {

class AlertDialog;

// Where alerts and message pop-ups appear: the application window registers a QML presenter; tests
// of code that shows alerts install their own. The presenter takes ownership of what it is given and
// deletes it when it is gone from the screen (or at once when it cannot show it).
class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;
    virtual void presentAlert(AlertDialog* dialog) = 0;
    virtual void presentMessage(view::Alert* popup) = 0;
};

} // namespace foundation::util
