#pragma once

#include "DeviceInfo.h"
#include "RuntimeEvents.h"
#include "platform/core/Observable.h"

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

namespace platform {

// The runtime the app runs in: the device, invocations, activation, the stage's orientation, opening a
// web address and the privacy panel. Events go through its own dispatcher (Observable), so a listener's
// error reaches the code that made the change.
class Runtime : public QObject, public Observable {
    Q_OBJECT
    Q_PROPERTY(QString orientation READ orientation NOTIFY orientationChanged)
    Q_PROPERTY(QString aspectRatio READ aspectRatio WRITE setAspectRatio NOTIFY aspectRatioChanged)
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)
    Q_PROPERTY(
        bool microphoneMuted READ microphoneMuted WRITE setMicrophoneMuted NOTIFY microphoneMutedChanged)

public:
    static Runtime& instance();
    // Tests: drops the instance (and whatever was injected into it).
    static void resetInstance();

    explicit Runtime(QObject* parent = nullptr);
    ~Runtime() override;

    // The device: detectDevice() on first use unless one was injected.
    DeviceInfo device() const;
    void setDevice(const DeviceInfo& device); // tests inject an iOS or Android phone or tablet
    void clearDevice();                       // back to detection

    // The platform text from QSysInfo (a Linux distribution's name never reaches it, so it can never
    // read as Android or iOS) and the primary screen's size in pixels and physical dots per inch when
    // there is a QGuiApplication with a screen.
    static DeviceInfo detectDevice();
    static QString platformTextFor(const QString& productType, const QString& kernelType,
                                   const QString& productVersion);

    // Invocation: the arguments of the last invocation (at first the command line without the
    // program), and invoke() for each new one, which stores them and dispatches InvokeEvent "invoke".
    QStringList invocationArguments() const;
    void invoke(const QStringList& arguments);

    // Activation (the app comes to the foreground or leaves it): dispatch "activate" / "deactivate".
    // With a QGuiApplication they follow its application state; tests call them directly.
    bool isActive() const { return m_active; }
    void activate();
    void deactivate();

    // The stage's orientation (StageOrientation texts; "default" at start). setOrientation dispatches
    // "orientationChanging" (cancelable), then, unless prevented, changes and dispatches
    // "orientationChange". Returns whether it changed.
    QString orientation() const { return m_orientation; }
    bool setOrientation(const QString& orientation);
    // The aspect ratios the stage may take (StageAspectRatio texts; "any" at start).
    QString aspectRatio() const { return m_aspectRatio; }
    void setAspectRatio(const QString& aspectRatio);
    // Follows the primary screen's orientation, when there is one (the shell calls this once).
    void followScreenOrientation();

    // Opens http, https and mailto addresses with the system (or the injected opener). Anything else,
    // including the exit address "/", is refused with a debug trace. Returns whether it was opened.
    bool openUrl(const QString& address);
    static bool isOpenableUrl(const QString& address);
    void setUrlOpener(std::function<void(const QUrl&)> opener); // tests; an empty one restores the system's

    // The microphone's privacy state and the settings panel where the user allows it. The panel here
    // is a stand-in: a trace and the event "privacySettingsOpened".
    bool microphoneMuted() const { return m_microphoneMuted; }
    void setMicrophoneMuted(bool muted);
    void openPrivacySettings();

signals:
    void orientationChanged();
    void aspectRatioChanged();
    void activeChanged();
    void microphoneMutedChanged();

private:
    void followApplicationState();

    mutable std::optional<DeviceInfo> m_device;
    QStringList m_arguments;
    bool m_active = true;
    QString m_orientation = StageOrientation::DEFAULT;
    QString m_aspectRatio = StageAspectRatio::ANY;
    bool m_microphoneMuted = false;
    bool m_followingScreen = false;
    std::function<void(const QUrl&)> m_opener;
};

} // namespace platform
