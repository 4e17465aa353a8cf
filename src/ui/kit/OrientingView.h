#pragma once

#include "platform/core/Observable.h"

#include <QQuickItem>
#include <QString>
#include <QtQml/qqml.h>

namespace platform {
class Event;
class StageOrientationEvent;
} // namespace platform

namespace ui::kit {

class IOrientationController;

// The base of every screen. A screen is on the stage while it is in a window and shown (the
// navigator hides the screens it covers): then it lets the stage rotate as its defaultOrientation
// says, tells the controller, follows the stage's orientation in currentOrientation and relays the
// stage's coming and finished rotations as changing() and changed(). Leaving the stage drops every
// listener, so the runtime holds no screen that is gone.
class OrientingView : public QQuickItem, public platform::Observable {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString currentOrientation READ currentOrientation NOTIFY currentOrientationChanged)
    Q_PROPERTY(QString defaultOrientation READ defaultOrientation WRITE setDefaultOrientation NOTIFY
                   defaultOrientationChanged)
    Q_PROPERTY(QString buttonState READ buttonState WRITE setButtonState NOTIFY buttonStateChanged)
    Q_PROPERTY(bool onStage READ isOnStage NOTIFY onStageChanged)

public:
    static inline const QString PORTRAIT = QStringLiteral("portrait");
    static inline const QString LANDSCAPE = QStringLiteral("landscape");
    static inline const QString BOTH = QStringLiteral("both");

    explicit OrientingView(QQuickItem* parent = nullptr);
    ~OrientingView() override;

    // The controller every screen reports to (not owned); nullptr for none.
    static void setController(IOrientationController* controller);
    static IOrientationController* controller();

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QString currentOrientation() const { return m_currentOrientation; }
    QString defaultOrientation() const { return m_defaultOrientation; }
    void setDefaultOrientation(const QString& orientation);
    QString buttonState() const { return m_buttonState; }
    void setButtonState(const QString& state);
    bool isOnStage() const { return m_onStage; }

    Q_INVOKABLE bool isButtonState(const QString& state) const { return m_buttonState == state; }

signals:
    void titleChanged();
    void currentOrientationChanged();
    void defaultOrientationChanged();
    void buttonStateChanged();
    void onStageChanged();
    // Hooks for the screens: the screen came onto the stage or left it.
    void viewActivate();
    void viewDeactivate();
    // The stage is about to turn; it has turned (to "portrait" or "landscape").
    void changing();
    void changed(const QString& orientation);

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void componentComplete() override;

    void setOrientation();
    void onOrientationChange(platform::StageOrientationEvent& event);
    void onOrientationChanging(platform::StageOrientationEvent& event);
    void onApplicationActivate(platform::Event& event);

private:
    void updateStage();
    void addedToStage();
    void removedFromStage();
    void setCurrentOrientation(const QString& orientation);

    QString m_title;
    QString m_currentOrientation;
    QString m_defaultOrientation = BOTH;
    QString m_buttonState;
    bool m_onStage = false;
};

} // namespace ui::kit
