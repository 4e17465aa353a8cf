#pragma once

#include "platform/core/Event.h"

#include <QString>
#include <QStringList>

namespace platform {

// An invocation of the app: the launch and each later one (a deep link opened while it runs).
class InvokeEvent : public Event {
public:
    static inline const QString INVOKE = QStringLiteral("invoke");

    explicit InvokeEvent(QStringList arguments) : Event(INVOKE), arguments(std::move(arguments)) {}

    QStringList arguments;
};

// Plain events of the runtime, dispatched as Event with these types.
struct RuntimeEventTypes {
    static inline const QString ACTIVATE = QStringLiteral("activate");
    static inline const QString DEACTIVATE = QStringLiteral("deactivate");
    static inline const QString PRIVACY_SETTINGS_OPENED = QStringLiteral("privacySettingsOpened");
};

// The stage's orientations and the aspect ratios it may be limited to.
struct StageOrientation {
    static inline const QString DEFAULT = QStringLiteral("default"); // upright
    static inline const QString UPSIDE_DOWN = QStringLiteral("upsideDown");
    static inline const QString ROTATED_LEFT = QStringLiteral("rotatedLeft");
    static inline const QString ROTATED_RIGHT = QStringLiteral("rotatedRight");
    static inline const QString UNKNOWN = QStringLiteral("unknown");

    // Upright or upside down: the orientations a screen counts as portrait.
    static bool isPortrait(const QString& orientation) {
        return orientation == DEFAULT || orientation == UPSIDE_DOWN;
    }
};

struct StageAspectRatio {
    static inline const QString ANY = QStringLiteral("any");
    static inline const QString PORTRAIT = QStringLiteral("portrait");
    static inline const QString LANDSCAPE = QStringLiteral("landscape");
};

// "orientationChanging" (cancelable: preventDefault() keeps the stage as it is) before a change of the
// stage's orientation, "orientationChange" after it.
class StageOrientationEvent : public Event {
public:
    static inline const QString ORIENTATION_CHANGING = QStringLiteral("orientationChanging");
    static inline const QString ORIENTATION_CHANGE = QStringLiteral("orientationChange");

    StageOrientationEvent(const QString& type, QString beforeOrientation, QString afterOrientation)
        : Event(type, false, type == ORIENTATION_CHANGING), beforeOrientation(std::move(beforeOrientation)),
          afterOrientation(std::move(afterOrientation)) {}

    QString beforeOrientation;
    QString afterOrientation;
};

} // namespace platform
