#include "ui/create/CreateSiteLogic.h"

#include "app/Hero.h"
#include "app/RemoteEvent.h"
#include "app/RoomTexts.h"
#include "app/SimpleCreateRoom.h"
#include "app/SocialLoginAppId.h"
#include "app/UserPrefs.h"
#include "foundation/util/Alert.h"
#include "foundation/utils/StringUtils.h"
#include "foundation/utils/ViewUtils.h"

#include <QUrl>

namespace ui::create {

using app::RemoteEvent;
using app::SimpleCreateRoom;
using foundation::util::Alert;
using foundation::utils::StringUtils;
using foundation::utils::ViewUtils;

namespace {
const QByteArray kListenTag = QByteArrayLiteral("createSite");
} // namespace

CreateSiteLogic::CreateSiteLogic(QObject* parent) : QObject(parent) {}

CreateSiteLogic::~CreateSiteLogic() {
    stopListening();
    setBusy(false);
}

QString CreateSiteLogic::introFor(const QString& roomAddress) {
    if (roomAddress.trimmed().isEmpty()) {
        const QString host = QUrl(app::RoomTexts::baseServerURL()).host();
        return QStringLiteral(
                   "The first step in creating your own Brevant room is to give it a name, which will be "
                   "used by your visitors to access it. This address must be at least 5 characters long. "
                   "Once you create your room, you can visit ") +
               host + QStringLiteral(" from a laptop and make further modifications");
    }
    return QStringLiteral(
        "Name your room here, which will be used by your visitors to access it. This name must be at "
        "least 5 characters long. Please keep in mind that you cannot change your room address once "
        "you have submitted.");
}

void CreateSiteLogic::activate(const QVariantMap& user) {
    app::UserPrefs::setScreenName(user.value(QStringLiteral("name")).toString());
    writeProperty(this, m_savedScreenName, app::UserPrefs::screenName(), "savedScreenName",
                  &CreateSiteLogic::savedScreenNameChanged);

    std::shared_ptr<app::Hero> hero(app::Hero::fromReply(QByteArray()));
    if (!hero)
        hero = std::make_shared<app::Hero>();
    const QString maker = app::RoomTexts::baseServerURL();
    hero->setAffiliateUserId(user.value(QStringLiteral("id")).toString());
    hero->setFbAppSuffix(QString());
    hero->setFbAppSuffixCheckPoint(QString());
    hero->setAppId(app::socialLoginAppId());
    hero->setFirstName(user.value(QStringLiteral("first_name")).toString());
    hero->setLastName(user.value(QStringLiteral("last_name")).toString());
    for (auto set :
         {&app::Hero::setCompanyName, &app::Hero::setEmailAddress, &app::Hero::setTitle, &app::Hero::setPhone,
          &app::Hero::setCity, &app::Hero::setState, &app::Hero::setZip, &app::Hero::setSiteName,
          &app::Hero::setLink3, &app::Hero::setLink3Title, &app::Hero::setLink4, &app::Hero::setLink4Title})
        (hero.get()->*set)(QString());
    hero->setWelcomeText(QStringLiteral("Welcome!"));
    hero->setSiteDescription(QStringLiteral("Enter a screen name and click to Enter Room."));
    hero->setPublishFeedDescription(QStringLiteral("Join me in my Brevant room for a live discussion."));
    hero->setIconSource(QStringLiteral("/assets/brevant/images/icon.png"));
    hero->setLogoSource(QStringLiteral("/assets/brevant/images/logo.png"));
    hero->setPhotoSource(QStringLiteral("/assets/brevant/images/landingHeader.png"));
    hero->setPhotoWidth(119);
    hero->setPhotoHeight(38);
    hero->setBackgroundColor(0x999999);
    hero->setTextColor(0xFFFFFF);
    hero->setLink1(maker);
    hero->setLink1Title(QStringLiteral("Brevant Site"));
    hero->setLink2(maker + QStringLiteral("/About.aspx"));
    hero->setLink2Title(QStringLiteral("About"));
    hero->setRssFeedUrl(app::RoomTexts::blogDefaultUrl());
    hero->setCompleted(false);
    hero->setActive(false);
    hero->setVersion(QStringLiteral("free"));
    m_hero = std::move(hero);
    emit heroChanged();

    m_initialAddress = m_hero->fbAppSuffix();
    writeProperty(this, m_creating, m_initialAddress.isEmpty(), "creating",
                  &CreateSiteLogic::creatingChanged);
    setSiteNameText(m_hero->siteName());
    setRoomNameText(m_hero->fbAppSuffix());
    writeProperty(this, m_intro, introFor(m_initialAddress), "intro", &CreateSiteLogic::introChanged);
    writeProperty(this, m_active, true, "active", &CreateSiteLogic::activeChanged);
}

void CreateSiteLogic::setSiteNameText(const QString& v) {
    writeProperty(this, m_siteNameText, v, "siteNameText", &CreateSiteLogic::siteNameTextChanged);
}

void CreateSiteLogic::setRoomNameText(const QString& v) {
    writeProperty(this, m_roomNameText, v, "roomNameText", &CreateSiteLogic::roomNameTextChanged);
}

void CreateSiteLogic::setBusyTarget(QObject* target) {
    if (m_busyTarget == target)
        return;
    m_busyTarget = target;
    emit busyTargetChanged();
}

void CreateSiteLogic::suggest() {
    if (!m_hero)
        return;
    m_hero->setSiteName(m_siteNameText);
    if (m_hero->siteName().trimmed().isEmpty()) {
        Alert::show(QStringLiteral("Cannot make a suggested room name because the site name is empty."),
                    QStringLiteral("Empty Site Name"));
        return;
    }
    m_hero->setFbAppSuffix(StringUtils::suggestFbAppSuffix(m_hero->siteName()));
    // Save reads the address from its input, so the suggestion goes there.
    setRoomNameText(m_hero->fbAppSuffix());
    if (!StringUtils::isValidFbAppSuffix(m_hero->fbAppSuffix()))
        Alert::show(QStringLiteral("Please edit the suggestion and make it at least 5 characters long."),
                    QStringLiteral("Short Site Name"));
}

void CreateSiteLogic::save() {
    if (!m_hero || m_busy)
        return;
    // What the user typed counts, whether or not Suggest ran.
    m_hero->setSiteName(m_siteNameText);
    m_hero->setFbAppSuffix(m_roomNameText.toLower());
    if (m_hero->siteName().trimmed().isEmpty()) {
        Alert::show(
            QStringLiteral("The Room Name cannot be empty. Please decide on a Room Name enter it here."),
            QStringLiteral("Empty Room Name"));
        return;
    }
    if (!StringUtils::isValidFbAppSuffix(m_hero->fbAppSuffix())) {
        Alert::show(
            QStringLiteral("This URL address must be at least 5 characters long, and only letters from the "
                           "alphabet. Please decide on a name for your room and enter it here."),
            QStringLiteral("Invalid Room Name"));
        return;
    }
    listen(&CreateSiteLogic::onCheckSuccess, &CreateSiteLogic::onCheckError);
    setBusy(true);
    SimpleCreateRoom::instance().validateUniqueFbAppSuffix(m_hero->fbAppSuffix(), m_hero->affiliateUserId());
}

void CreateSiteLogic::listen(void (CreateSiteLogic::*onSuccess)(),
                             void (CreateSiteLogic::*onError)(RemoteEvent&)) {
    stopListening();
    SimpleCreateRoom& client = SimpleCreateRoom::instance();
    client.addEventListener(RemoteEvent::SUCCESS, platform::ListenerKey{this, kListenTag},
                            [this, onSuccess](platform::Event&) { (this->*onSuccess)(); });
    client.addEventListener(
        RemoteEvent::ERROR, platform::ListenerKey{this, kListenTag},
        [this, onError](platform::Event& e) { (this->*onError)(static_cast<RemoteEvent&>(e)); });
    m_listening = true;
}

void CreateSiteLogic::stopListening() {
    if (!m_listening)
        return;
    SimpleCreateRoom& client = SimpleCreateRoom::instance();
    client.removeEventListener(RemoteEvent::SUCCESS, platform::ListenerKey{this, kListenTag});
    client.removeEventListener(RemoteEvent::ERROR, platform::ListenerKey{this, kListenTag});
    m_listening = false;
}

void CreateSiteLogic::setBusy(bool busy) {
    if (busy == m_busy)
        return;
    // One mark per request, always paired: the busy count is global.
    ViewUtils::setBusy(m_busyTarget ? m_busyTarget.data() : this, busy);
    writeProperty(this, m_busy, busy, "busy", &CreateSiteLogic::busyChanged);
}

void CreateSiteLogic::onCheckSuccess() {
    stopListening();
    setBusy(false);
    if (SimpleCreateRoom::instance().urlVariable(QStringLiteral("result")) != QStringLiteral("true")) {
        Alert::show(QStringLiteral(
                        "The room you specified has already been taken by another Brevant user. Please make "
                        "a change to the address and click 'Save' again to check if that room name is "
                        "available."),
                    QStringLiteral("Duplicate Room Name"), Alert::OK);
        return;
    }
    saveModel();
}

void CreateSiteLogic::onCheckError(RemoteEvent& e) {
    stopListening();
    setBusy(false);
    ViewUtils::displayMessage(e.errorTitle, e.errorMessage);
}

void CreateSiteLogic::saveModel() {
    listen(&CreateSiteLogic::onSaveSuccess, &CreateSiteLogic::onSaveError);
    setBusy(true);
    SimpleCreateRoom& client = SimpleCreateRoom::instance();
    client.setHeroDTO(m_hero);
    client.saveData();
}

void CreateSiteLogic::onSaveSuccess() {
    stopListening();
    SimpleCreateRoom::instance().checkpointFbAppSuffixAfterModelSave();
    setBusy(false);
    emit popToFirstView();
}

void CreateSiteLogic::onSaveError(RemoteEvent& e) {
    stopListening();
    setBusy(false);
    ViewUtils::displayMessage(e.errorTitle, e.errorMessage);
}

void CreateSiteLogic::back() {
    stopListening();
    setBusy(false);
    emit popToFirstView();
}

} // namespace ui::create
