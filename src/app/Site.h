#pragma once

#include "app/Hero.h"
#include "app/RSSEntry.h"
#include "platform/core/Observable.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <limits>
#include <memory>
#include <optional>

namespace app {

// One site of the directory. The seven fields from id to logoUrl persist (recent sites); the hero
// and the blog entries are page data that is never stored.
class Site : public QObject, public platform::Observable {
    Q_OBJECT
    Q_PROPERTY(QString id READ id WRITE setId NOTIFY changed)
    Q_PROPERTY(QString userId READ userId WRITE setUserId NOTIFY changed)
    Q_PROPERTY(QString room READ room WRITE setRoom NOTIFY changed)
    Q_PROPERTY(QString siteName READ siteName WRITE setSiteName NOTIFY changed)
    Q_PROPERTY(QString siteDescription READ siteDescription WRITE setSiteDescription NOTIFY changed)
    Q_PROPERTY(double lastEnteredRoom READ lastEnteredRoom WRITE setLastEnteredRoom NOTIFY changed)
    Q_PROPERTY(QString logoUrl READ logoUrl WRITE setLogoUrl NOTIFY changed)
    Q_PROPERTY(app::Hero* hero READ hero NOTIFY changed)
    Q_PROPERTY(QList<QObject*> rssFeeds READ rssFeedObjects NOTIFY changed)
public:
    explicit Site(QObject* parent = nullptr) : QObject(parent) {}
    // A site from a site-list object or a stored record.
    static std::unique_ptr<Site> fromObject(const QJsonObject& source);
    // The stored record: the seven persistent members.
    QJsonObject toObject() const;
    // A new site with this one's seven record members (no hero, no blog entries).
    std::shared_ptr<Site> copyRecord() const;

    QString id() const { return m_id; }
    void setId(const QString& v) { writeProperty(this, m_id, v, "id", &Site::changed); }
    QString userId() const { return m_userId; }
    void setUserId(const QString& v) { writeProperty(this, m_userId, v, "userId", &Site::changed); }
    QString room() const { return m_room; }
    void setRoom(const QString& v) { writeProperty(this, m_room, v, "room", &Site::changed); }
    QString siteName() const { return m_siteName; }
    void setSiteName(const QString& v) { writeProperty(this, m_siteName, v, "siteName", &Site::changed); }
    QString siteDescription() const { return m_siteDescription; }
    void setSiteDescription(const QString& v) {
        writeProperty(this, m_siteDescription, v, "siteDescription", &Site::changed);
    }
    double lastEnteredRoom() const { return m_lastEnteredRoom; }
    void setLastEnteredRoom(double v) {
        writeProperty(this, m_lastEnteredRoom, v, "lastEnteredRoom", &Site::changed);
    }
    QString logoUrl() const { return m_logoUrl; }
    void setLogoUrl(const QString& v) { writeProperty(this, m_logoUrl, v, "logoUrl", &Site::changed); }

    Hero* hero() const { return m_hero.get(); }
    void setHero(std::shared_ptr<Hero> hero);
    // None (no blog answer yet) or the entries of the last blog answer.
    const std::optional<QList<std::shared_ptr<RSSEntry>>>& rssFeeds() const { return m_rssFeeds; }
    void setRssFeeds(std::optional<QList<std::shared_ptr<RSSEntry>>> feeds);
    QList<QObject*> rssFeedObjects() const;

signals:
    void changed();

private:
    QString m_id;
    QString m_userId;
    QString m_room;
    QString m_siteName;
    QString m_siteDescription;
    double m_lastEnteredRoom = std::numeric_limits<double>::quiet_NaN();
    QString m_logoUrl;
    std::shared_ptr<Hero> m_hero;
    std::optional<QList<std::shared_ptr<RSSEntry>>> m_rssFeeds;
};

} // namespace app
