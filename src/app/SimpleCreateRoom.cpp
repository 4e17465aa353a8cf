/*
 * Builds the addresses of the room-creation requests and passes them to remoteRequest() of the
 * base class. One shared client is made on first use. The hero given to setHeroDTO() is read when
 * a request is built, so later edits to it show up in the next request.
 */
#include "app/SimpleCreateRoom.h"

#include "app/Hero.h"
#include "app/HeroForm.h"
#include "app/RoomTexts.h"

#include <QUrl>

namespace app {

namespace {

std::unique_ptr<SimpleCreateRoom>& slot() {
    static std::unique_ptr<SimpleCreateRoom> client;
    return client;
}

// Percent-encoding yields plain ASCII, so Latin-1 loses nothing. "a&b c" becomes "a%26b%20c" and
// cannot start a new query parameter.
QString encoded(const QString& value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

SimpleCreateRoom& SimpleCreateRoom::instance() {
    auto& s = slot();
    if (!s)
        s = std::make_unique<SimpleCreateRoom>(Token{});
    return *s;
}

// References obtained from instance() dangle after this; the next call makes a client that has no
// hero.
void SimpleCreateRoom::resetForTests() {
    slot().reset();
}

SimpleCreateRoom::SimpleCreateRoom(Token, QObject* parent) : RemoteService(parent) {}

QString SimpleCreateRoom::DOMAIN() {
    return RoomTexts::baseServerURL();
}

void SimpleCreateRoom::validateUniqueFbAppSuffix(const QString& roomAddress, const QString& affiliateUserId) {
    remoteRequest(DOMAIN() + SERVICE_PATH + QStringLiteral("?type=validateUniqueFbAppSuffix&fbAppSuffix=") +
                  encoded(roomAddress) + QStringLiteral("&affiliateUserId=") + encoded(affiliateUserId));
}

// Without a hero both parameters are still sent, with empty values.
void SimpleCreateRoom::validateForActivation() {
    const QString suffix = m_hero ? m_hero->fbAppSuffix() : QString();
    const QString user = m_hero ? m_hero->affiliateUserId() : QString();
    remoteRequest(DOMAIN() + SERVICE_PATH + QStringLiteral("?type=isValidForActivation&fbAppSuffix=") +
                  encoded(suffix) + QStringLiteral("&affiliateUserId=") + encoded(user));
}

// The request type and the create flag travel in the address, the hero's fields as the form
// variables.
void SimpleCreateRoom::saveData() {
    remoteRequest(DOMAIN() + SERVICE_PATH + QStringLiteral("?type=setHero&create=") +
                      (m_isCreating ? QStringLiteral("true") : QStringLiteral("false")),
                  getVariables());
}

// Nothing here checks that a save succeeded, so the caller must choose the moment.
void SimpleCreateRoom::checkpointFbAppSuffixAfterModelSave() {
    if (m_hero)
        m_hero->setFbAppSuffixCheckPoint(m_hero->fbAppSuffix());
}

// With no hero set, the form is filled from a default-constructed one, so a request can still be
// built.
FormPairs SimpleCreateRoom::getVariables() const {
    return m_hero ? heroForm(*m_hero, HeroFormKind::RoomCreation)
                  : heroForm(Hero(), HeroFormKind::RoomCreation);
}

void SimpleCreateRoom::dispatchSuccessEvent() {
    if (urlVariable(QStringLiteral("action")) == QStringLiteral("set"))
        m_isCreating = false;
    RemoteService::dispatchSuccessEvent();
}

} // namespace app
