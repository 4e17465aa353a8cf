#pragma once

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
class MainController;
class Sites;
} // namespace app

namespace ui::lobby {

// The site list screen's logic: the lists it shows, the search, choosing a site and the texts of
// its rows and its About tab. The QML screen (SitesView) lays it out and calls in here.
class SitesViewLogic : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList sites READ sites NOTIFY sitesChanged)
    Q_PROPERTY(int siteCount READ siteCount NOTIFY sitesChanged)
    Q_PROPERTY(int searchTextLength READ searchTextLength NOTIFY sitesChanged)

public:
    static constexpr int ALL_SITES = 0;
    static constexpr int MOST_RECENT_SITES = 1;
    static constexpr int ABOUT = 2;
    static constexpr int DESCRIPTION_LIMIT = 45;
    static inline const QString PLACEHOLDER_DESCRIPTION =
        QStringLiteral("This is where you will place a description of your");
    static inline const QString NOT_FOUND_TEXT = QStringLiteral(
        "Sorry, but we can't find a Brevant site by that name. Please check your entry and try again.");
    static inline const QString NOT_FOUND_TITLE = QStringLiteral("Not Found");

    explicit SitesViewLogic(app::MainController& controller, QObject* parent = nullptr);
    ~SitesViewLogic() override;
    static SitesViewLogic* create(QQmlEngine*, QJSEngine*);

    // The row's message: none for no description, "" for the placeholder, else one pass of line
    // breaks and double blanks to blanks and "..." after a long text.
    Q_INVOKABLE static QString siteDescription(const QString& description);
    // The descriptor's name up to its first "-".
    Q_INVOKABLE static QString aboutName(const QString& name);

    // Each activation: leave an open room, ask for the sites, default colours. sitesArrived() follows.
    Q_INVOKABLE void activate();
    Q_INVOKABLE void selectTab(int tab);
    Q_INVOKABLE void search(const QString& text);
    // A row tapped on a tab: true when the site page should open (the site is selected and recorded).
    Q_INVOKABLE bool chooseRow(int row, int tab);
    // The enter key: the only site left by the search is chosen.
    Q_INVOKABLE bool chooseOnlyMatch(int tab);
    Q_INVOKABLE bool chooseLounge();
    Q_INVOKABLE void openTutorial();
    Q_INVOKABLE void showNotFound(const QJSValue& onClose);

    QVariantList sites() const;
    int siteCount() const;
    int searchTextLength() const;

signals:
    void sitesChanged();
    void sitesArrived();

private:
    void onSitesInitialized(platform::Event& event);
    void followCurrentSites();
    void recordSelected();

    app::MainController& m_controller;
    QPointer<app::Sites> m_followed;
};

} // namespace ui::lobby
