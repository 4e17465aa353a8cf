/*
 * Backs the site list screen: it follows the controller's current site list and passes the user's
 * choices back to the controller. activate() asks for the sites, onSitesInitialized() takes the
 * answer, and followCurrentSites() moves the viewChanged connection to the list now current. The
 * properties read m_followed, while the search and the row choosing ask the controller for its
 * list at each call. A chosen site is also recorded among the recent ones.
 */
#include "ui/lobby/SitesViewLogic.h"

#include "app/MRUSites.h"
#include "app/MainController.h"
#include "app/SitesInitializedEvent.h"
#include "app/StylesController.h"
#include "foundation/util/Alert.h"
#include "foundation/util/CloseEvent.h"
#include "platform/core/UncaughtErrors.h"
#include "platform/resources/ResourceManager.h"
#include "platform/runtime/Runtime.h"

#include <QJSEngine>
#include <QJSValue>

namespace ui::lobby {

SitesViewLogic::SitesViewLogic(app::MainController& controller, QObject* parent)
    : QObject(parent), m_controller(controller) {
    connect(&controller, &app::MainController::currentSitesChanged, this,
            &SitesViewLogic::followCurrentSites);
    followCurrentSites();
}

SitesViewLogic::~SitesViewLogic() {
    // Qt drops its own connections with the object, but the listener added in activate() is held
    // through the controller and may still be waiting for an answer.
    m_controller.removeListenersOf(this);
}

SitesViewLogic* SitesViewLogic::create(QQmlEngine*, QJSEngine*) {
    return new SitesViewLogic(app::MainController::instance());
}

QString SitesViewLogic::siteDescription(const QString& description) {
    if (description.isEmpty())
        return QString();
    if (description == PLACEHOLDER_DESCRIPTION)
        return QStringLiteral("");
    // Measured before the replacements, so they do not affect the dots: 45 characters get none,
    // and 46 get them even if a replaced line break shrinks the text to 45.
    const qsizetype length = description.size();
    QString text = description;
    // Each pattern is replaced once, at its first place, and the pair comes first so that it
    // yields one blank. With "a\r\nb\r\nc" the later patterns take the second pair apart: \n and
    // \r become two blanks, which the last pattern joins, giving "a b c".
    for (const char* from : {"\r\n", "\n", "\r", "  "}) {
        const qsizetype at = text.indexOf(QLatin1String(from));
        if (at >= 0)
            text.replace(at, qsizetype(qstrlen(from)), QStringLiteral(" "));
    }
    if (length > DESCRIPTION_LIMIT)
        text += QStringLiteral("...");
    return text;
}

QString SitesViewLogic::aboutName(const QString& name) {
    const qsizetype dash = name.indexOf(QLatin1Char('-'));
    return dash < 0 ? name : name.left(dash);
}

void SitesViewLogic::activate() {
    if (m_controller.isInitialized())
        m_controller.closeSession();
    // The listener goes in before the request, so an answer given during the call is still heard.
    m_controller.addEventListener(app::SitesInitializedEvent::INITIALIZED, this,
                                  &SitesViewLogic::onSitesInitialized);
    m_controller.requestActiveSites();
    app::StylesController::instance().resetChromeStyles();
}

void SitesViewLogic::onSitesInitialized(platform::Event&) {
    // One answer is handled per activation; the next activate() listens again.
    m_controller.removeEventListener(app::SitesInitializedEvent::INITIALIZED, this,
                                     &SitesViewLogic::onSitesInitialized);
    if (app::Sites* sites = m_controller.currentSites()) {
        sites->setSearchText(QStringLiteral(""));
        sites->filterList();
    }
    followCurrentSites();
    emit sitesArrived();
}

void SitesViewLogic::selectTab(int tab) {
    if (tab == MOST_RECENT_SITES)
        m_controller.setCurrentSites(app::MRUSites::instance().getMRUSites());
    else if (tab == ALL_SITES)
        m_controller.setCurrentSites(nullptr);
}

void SitesViewLogic::search(const QString& text) {
    app::Sites* sites = m_controller.currentSites();
    if (!sites)
        return;
    sites->setSearchText(text.isEmpty() ? QStringLiteral("") : text);
    sites->filterList();
}

bool SitesViewLogic::chooseRow(int row, int tab) {
    if (tab == ABOUT)
        return false;
    app::Sites* sites = m_controller.currentSites();
    if (!sites || row < 0 || row >= sites->view().size())
        return false;
    // Every row opens its own site (not only the first).
    app::Site* chosen = sites->view().at(row);
    // The view gives a plain pointer while the selection is handed the list's shared one, so the
    // row's site is looked up again by address.
    for (const auto& s : sites->sites())
        if (s.get() == chosen) {
            m_controller.setSelectedSite(s);
            recordSelected();
            return true;
        }
    return false;
}

bool SitesViewLogic::chooseOnlyMatch(int tab) {
    app::Sites* sites = m_controller.currentSites();
    if (!sites || sites->view().size() != 1)
        return false;
    return chooseRow(0, tab);
}

bool SitesViewLogic::chooseLounge() {
    m_controller.selectTheLounge();
    if (!m_controller.selectedSite())
        return false;
    recordSelected();
    return true;
}

void SitesViewLogic::recordSelected() {
    if (app::Site* site = m_controller.selectedSite())
        app::MRUSites::instance().addMRUSite(*site);
}

void SitesViewLogic::openTutorial() {
    platform::Runtime::instance().openUrl(platform::ResourceManager::instance().text(
        QStringLiteral("Room"), QStringLiteral("introductoryVideoUrl")));
}

void SitesViewLogic::showNotFound(const QJSValue& onClose) {
    // Copied for the handler, because the alert can close after this call has returned and the
    // reference is gone.
    QJSValue callback = onClose;
    foundation::util::Alert::show(NOT_FOUND_TEXT, NOT_FOUND_TITLE, foundation::util::Alert::OK,
                                  [callback](foundation::util::CloseEvent&) mutable {
                                      if (callback.isCallable())
                                          callback.call();
                                  });
}

void SitesViewLogic::followCurrentSites() {
    // Following the same list again must not leave two connections, or one change would emit
    // sitesChanged twice.
    if (m_followed)
        disconnect(m_followed, nullptr, this, nullptr);
    m_followed = m_controller.currentSites();
    if (m_followed)
        connect(m_followed, &app::Sites::viewChanged, this, &SitesViewLogic::sitesChanged);
    emit sitesChanged();
}

QVariantList SitesViewLogic::sites() const {
    QVariantList list;
    if (m_followed)
        for (QObject* site : m_followed->viewObjects())
            list << QVariant::fromValue(site);
    return list;
}

int SitesViewLogic::siteCount() const {
    return m_followed ? int(m_followed->view().size()) : 0;
}

int SitesViewLogic::searchTextLength() const {
    return m_followed ? m_followed->searchTextLength() : 0;
}

} // namespace ui::lobby
