/*
 * Gives QML a view of the controller's selected site that follows each change of selection. A new
 * selection or a change within the site ends in siteChanged, on which the bindings for the site,
 * hero, blog entries and links read again. A hero request is a separate round trip: a listener is
 * added, the controller is asked, and the first answer removes the listener and emits
 * dataRetrieved. The controller is held by reference and must outlive this object.
 */
#include "ui/site/HeroViewLogic.h"

#include "app/DataRetreivedEvent.h"
#include "app/Hero.h"
#include "app/MainController.h"
#include "app/Site.h"
#include "app/UserPrefs.h"
#include "foundation/util/Alert.h"
#include "foundation/util/PlatformUtils.h"
#include "foundation/util/StringUtilsBase.h"
#include "platform/runtime/Runtime.h"

namespace ui::site {

HeroViewLogic::HeroViewLogic(app::MainController& controller, QObject* parent)
    : QObject(parent), m_controller(controller) {
    connect(&controller, &app::MainController::selectedSiteChanged, this, &HeroViewLogic::follow);
    follow();
}

HeroViewLogic::~HeroViewLogic() {
    // A request may still be unanswered here; without this the controller would keep a listener on
    // a destroyed object.
    m_controller.removeListenersOf(this);
}

// The QML engine calls this for the singleton and owns the object returned, hence no parent.
HeroViewLogic* HeroViewLogic::create(QQmlEngine*, QJSEngine*) {
    return new HeroViewLogic(app::MainController::instance());
}

void HeroViewLogic::follow() {
    // Without this, a site that is no longer selected would go on triggering updates.
    if (m_site)
        disconnect(m_site, nullptr, this, nullptr);
    m_site = m_controller.selectedSite();
    const auto update = [this] {
        // The has-links flag follows every hero that arrives; none leaves it as it was.
        if (const app::Hero* hero = m_site ? m_site->hero() : nullptr)
            m_hasLinks = !(hero->link1Title().isEmpty() && hero->link2Title().isEmpty() &&
                           hero->link3Title().isEmpty() && hero->link4Title().isEmpty());
        emit siteChanged();
    };
    if (m_site)
        connect(m_site, &app::Site::changed, this, update);
    // Run once by hand, since the new site may already have its hero and need not signal a change.
    // It also tells the bindings when the selection is now empty.
    update();
}

void HeroViewLogic::requestHero() {
    // The listener goes in before the request, so that an answer arriving during the call is not
    // missed.
    m_controller.addEventListener(app::DataRetreivedEvent::RETREIVED, this, &HeroViewLogic::onDataRetrieved);
    // The stored name lives in UserPrefs, which this class does not watch; the signal makes
    // bindings read it again on each request.
    emit storedScreenNameChanged();
    m_controller.requestHero();
}

void HeroViewLogic::onDataRetrieved(platform::Event&) {
    m_controller.removeEventListener(app::DataRetreivedEvent::RETREIVED, this,
                                     &HeroViewLogic::onDataRetrieved);
    emit dataRetrieved();
}

void HeroViewLogic::closeSessionIfOpen() {
    if (m_controller.isInitialized())
        m_controller.closeSession();
}

bool HeroViewLogic::checkScreenName(const QString& name) {
    if (!name.isEmpty())
        return true;
    foundation::util::Alert::show(NEED_NAME_TEXT, NEED_NAME_TITLE);
    return false;
}

HeroViewLogic::LinkTarget HeroViewLogic::linkTarget(const QString& url) {
    if (!foundation::util::detail::StringUtilsBase::isValidString(url))
        return {};
    // Lower-casing comes before the prefix test, so an address starting with "MAILTO:" also gets
    // "_self".
    const QString address = url.toLower();
    return {address, address.startsWith(QLatin1String("mailto:")) ? QStringLiteral("_self")
                                                                  : QStringLiteral("_blank")};
}

void HeroViewLogic::openLink(const QString& url) {
    const LinkTarget target = linkTarget(url);
    if (!target.address.isEmpty())
        platform::Runtime::instance().openUrl(target.address);
}

QColor HeroViewLogic::linkColorFor(bool phone) const {
    const app::Hero* hero = m_site ? m_site->hero() : nullptr;
    // The hero's colour is cut to its low 24 bits and made opaque. A phone without a hero falls
    // through to the default, which becomes 0xFF0000FF.
    if (phone && hero)
        return QColor::fromRgb(QRgb(0xFF000000u | (hero->textColor() & 0xFFFFFFu)));
    return QColor::fromRgb(0xFF000000u | DEFAULT_LINK_COLOR);
}

QObject* HeroViewLogic::siteObject() const {
    return m_site.data();
}

QObject* HeroViewLogic::heroObject() const {
    return m_site ? m_site->hero() : nullptr;
}

QVariantList HeroViewLogic::blogEntries() const {
    QVariantList list;
    if (m_site)
        for (QObject* entry : m_site->rssFeedObjects())
            list << QVariant::fromValue(entry);
    return list;
}

QString HeroViewLogic::siteName() const {
    return m_site ? m_site->siteName() : QString();
}

QColor HeroViewLogic::currentLinkColor() const {
    return linkColorFor(foundation::util::PlatformUtils::isPhone());
}

QString HeroViewLogic::storedScreenName() const {
    return app::UserPrefs::screenName();
}

} // namespace ui::site
