#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QWindow>
#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

namespace platform {
class Event;
class StageOrientationEvent;
} // namespace platform

namespace app {
class MainController;
}
namespace ui::assets {
class AssetsController;
}

namespace ui::shell {

// The application shell: the screen navigator's history, the invocations with their deep links, the
// first screen, and the stage's orientation relayed to the controller. The window's StackView does
// what pushScreen/popScreens say; the screens ask for moves through the invokables.
class Shell : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_MOC_INCLUDE("ui/assets/AssetsController.h")
    Q_PROPERTY(QStringList screens READ screens NOTIFY screensChanged)
    Q_PROPERTY(int actionBarHeight READ actionBarHeight NOTIFY actionBarHeightChanged)
    Q_PROPERTY(QString roomName READ roomName NOTIFY screensChanged)
    Q_PROPERTY(int roleID READ roleID NOTIFY screensChanged)
    // What the room screen binds: the application controller and the room's asset windows.
    Q_PROPERTY(QObject* controller READ controllerObject CONSTANT)
    Q_PROPERTY(ui::assets::AssetsController* assets READ assets CONSTANT)

public:
    static inline const QString SITES_VIEW = QStringLiteral("SitesView");
    static inline const QString SMALL_HERO_VIEW = QStringLiteral("SmallHeroView");
    static inline const QString LARGE_HERO_VIEW = QStringLiteral("LargeHeroView");
    static inline const QString SMALL_ROOM_VIEW = QStringLiteral("SmallRoomView");
    static inline const QString LARGE_ROOM_VIEW = QStringLiteral("LargeRoomView");
    static constexpr int IOS_PHONE_ACTION_BAR_HEIGHT = 33;

    Shell(app::MainController& controller, QString mobileWebHost, QObject* parent = nullptr);
    ~Shell() override;

    // The one shell QML sees; set by whoever made it (main, a test).
    static void setInstance(Shell* shell);
    static Shell* create(QQmlEngine*, QJSEngine*);

    // Pre-initialisation: from here on every invocation is read, the launch's first.
    void start();
    // The shell's first addition to the stage (once): the first screen unless a link opened one.
    Q_INVOKABLE void stageReady(QWindow* window);

    void handleInvocation(const QStringList& arguments);

    // Moves the screens ask for.
    Q_INVOKABLE void openSitePage();
    Q_INVOKABLE void enterRoom(const QString& screenName);
    Q_INVOKABLE void back();
    Q_INVOKABLE void popToFirst();
    // The room screen's back: the asset windows and the session close, then the screen goes.
    Q_INVOKABLE void leaveRoom();
    // Quitting (Ctrl+C, kill, or the window closed): a room that shows is left first through its
    // own back sequence, so no ghost member stays on the server; then the app quits.
    Q_INVOKABLE void requestQuit();
    bool isQuitting() const { return m_quitting; }
    // The room the room screen shows: the selected site's.
    Q_INVOKABLE QString currentRoom() const;

    QStringList screens() const { return m_screens; }
    // The data a screen of the history was pushed with (for a window made after the first pushes).
    Q_INVOKABLE QVariant dataAt(int index) const { return m_data.value(index); }
    QString topScreen() const { return m_screens.isEmpty() ? QString() : m_screens.constLast(); }
    int actionBarHeight() const { return m_actionBarHeight; }
    QString roomName() const { return m_roomName; }
    QString screenName() const { return m_screenName; }
    int roleID() const { return m_roleID; }
    QObject* controllerObject() const;
    ui::assets::AssetsController* assets() const;
    bool deferredStandalone() const { return m_deferredStandalone; }
    static bool isRoomScreen(const QString& screen);

signals:
    void screensChanged();
    void actionBarHeightChanged();
    // For the window's StackView.
    void pushScreen(const QString& screen, const QVariant& data);
    // The room screen runs its back sequence because the app quits.
    void leaveRoomToQuit();
    void popScreens(int count);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool leaveBeforeQuit();
    void finishQuit();
    void push(const QString& screen, const QVariant& data = {});
    void pop(int count);
    void launchStandalone();
    void leaveRoomOnTop();
    void onInvoke(platform::Event& event);
    void onStageOrientationChange(platform::StageOrientationEvent& event);
    void onStageOrientationChanging(platform::StageOrientationEvent& event);
    void onForceShutdown(platform::Event& event);
    void onReturnToSiteList(platform::Event& event);

    app::MainController& m_controller;
    QString m_mobileWebHost;
    QPointer<QWindow> m_window;
    QStringList m_screens;
    QVariantList m_data;
    QString m_roomName;
    QString m_screenName;
    int m_roleID = 3; // the controller's ADMIN_ROLE until a link gives one; the server decides
    bool m_deferredStandalone = false;
    bool m_started = false;
    bool m_onStage = false;
    int m_actionBarHeight = 0;
    bool m_quitting = false;
    bool m_quitReady = false;
};

} // namespace ui::shell
