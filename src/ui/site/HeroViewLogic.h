#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

namespace platform {
class Event;
}
namespace app {
class Hero;
class MainController;
class Site;
} // namespace app

namespace ui::site {

// The site pages' logic: the selected site's hero and blog entries as the hero components show
// them, the hero request each time a page shows, the screen-name check and the links.
class HeroViewLogic : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QObject* site READ siteObject NOTIFY siteChanged)
    Q_PROPERTY(QObject* hero READ heroObject NOTIFY siteChanged)
    Q_PROPERTY(QVariantList blogEntries READ blogEntries NOTIFY siteChanged)
    Q_PROPERTY(QString siteName READ siteName NOTIFY siteChanged)
    Q_PROPERTY(QColor linkColor READ currentLinkColor NOTIFY siteChanged)
    Q_PROPERTY(bool hasLinks READ hasLinks NOTIFY siteChanged)
    Q_PROPERTY(QString storedScreenName READ storedScreenName NOTIFY storedScreenNameChanged)

public:
    static inline const QString NEED_NAME_TEXT =
        QStringLiteral("Please enter a screen name that participants will see when in the room.");
    static inline const QString NEED_NAME_TITLE = QStringLiteral("Need Screen Name");
    static constexpr QRgb DEFAULT_LINK_COLOR = 0x0000FF;

    explicit HeroViewLogic(app::MainController& controller, QObject* parent = nullptr);
    ~HeroViewLogic() override;
    static HeroViewLogic* create(QQmlEngine*, QJSEngine*);

    // Asks for the hero; dataRetrieved() follows the answer (or fault).
    Q_INVOKABLE void requestHero();
    Q_INVOKABLE void closeSessionIfOpen();
    // False (and the "Need Screen Name" alert) for an empty name.
    Q_INVOKABLE bool checkScreenName(const QString& name);
    Q_INVOKABLE void openLink(const QString& url);
    // Phones take the hero's text colour for links; tablets and desktops keep them blue.
    QColor linkColorFor(bool phone) const;

    // What a link click opens: the lower-cased address and its window name ("_self" for mail,
    // "_blank" otherwise); an empty address for a blank url.
    struct LinkTarget {
        QString address;
        QString windowName;
    };
    static LinkTarget linkTarget(const QString& url);

    QObject* siteObject() const;
    QObject* heroObject() const;
    QVariantList blogEntries() const;
    QString siteName() const;
    // The links' colour on this device (linkColorFor(isPhone())).
    QColor currentLinkColor() const;
    bool hasLinks() const { return m_hasLinks; }
    QString storedScreenName() const;

signals:
    void siteChanged();
    void storedScreenNameChanged();
    void dataRetrieved();

private:
    void follow();
    void onDataRetrieved(platform::Event& event);

    app::MainController& m_controller;
    QPointer<app::Site> m_site;
    bool m_hasLinks = false;
};

} // namespace ui::site
