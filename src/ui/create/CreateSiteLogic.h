#pragma once

#include "app/Hero.h"
#include "platform/core/Observable.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqml.h>
#include <memory>

namespace app {
class RemoteEvent;
}

namespace ui::create {

// The create-your-room screen's logic (CreateSiteView.qml shows it): the hero record built from
// the signed-in user at each activation, Suggest, and Save through the room-creation client (the
// address check first, then the save), and the way back to the first screen.
class CreateSiteLogic : public QObject, public platform::Observable {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString siteNameText READ siteNameText WRITE setSiteNameText NOTIFY siteNameTextChanged)
    Q_PROPERTY(QString roomNameText READ roomNameText WRITE setRoomNameText NOTIFY roomNameTextChanged)
    Q_PROPERTY(QString intro READ intro NOTIFY introChanged)
    Q_PROPERTY(QString savedScreenName READ savedScreenName NOTIFY savedScreenNameChanged)
    Q_PROPERTY(bool creating READ creating NOTIFY creatingChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)
    Q_PROPERTY(app::Hero* hero READ hero NOTIFY heroChanged)
    // What the busy mark disables (the screen's content); the logic itself when none is given.
    Q_PROPERTY(QObject* busyTarget READ busyTarget WRITE setBusyTarget NOTIFY busyTargetChanged)
public:
    explicit CreateSiteLogic(QObject* parent = nullptr);
    ~CreateSiteLogic() override;

    // The navigator activated the screen with the social-login user record (id, name,
    // first_name, last_name).
    Q_INVOKABLE void activate(const QVariantMap& user);
    Q_INVOKABLE void suggest();
    Q_INVOKABLE void save();
    // Back to the first screen, whatever is in progress: a late reply changes nothing.
    Q_INVOKABLE void back();

    QString siteNameText() const { return m_siteNameText; }
    void setSiteNameText(const QString& v);
    QString roomNameText() const { return m_roomNameText; }
    void setRoomNameText(const QString& v);
    QString intro() const { return m_intro; }
    QString savedScreenName() const { return m_savedScreenName; }
    bool creating() const { return m_creating; }
    bool busy() const { return m_busy; }
    bool active() const { return m_active; }
    app::Hero* hero() const { return m_hero.get(); }
    QObject* busyTarget() const { return m_busyTarget; }
    void setBusyTarget(QObject* target);

    static QString introFor(const QString& roomAddress);

signals:
    void siteNameTextChanged();
    void roomNameTextChanged();
    void introChanged();
    void savedScreenNameChanged();
    void creatingChanged();
    void busyChanged();
    void activeChanged();
    void heroChanged();
    void busyTargetChanged();
    // Pop the navigator to its first screen.
    void popToFirstView();

private:
    void setBusy(bool busy);
    void listen(void (CreateSiteLogic::*onSuccess)(), void (CreateSiteLogic::*onError)(app::RemoteEvent&));
    void stopListening();
    void onCheckSuccess();
    void onCheckError(app::RemoteEvent& e);
    void saveModel();
    void onSaveSuccess();
    void onSaveError(app::RemoteEvent& e);

    std::shared_ptr<app::Hero> m_hero;
    QString m_siteNameText;
    QString m_roomNameText;
    QString m_intro;
    QString m_savedScreenName;
    QString m_initialAddress;
    bool m_creating = false;
    bool m_busy = false;
    bool m_active = false;
    bool m_listening = false;
    QPointer<QObject> m_busyTarget;
};

} // namespace ui::create
