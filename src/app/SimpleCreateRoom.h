#pragma once

#include "app/RemoteService.h"

#include <memory>

namespace app {

class Hero;

// The client of the room-creation service: is a room address free, is a hero valid for
// activation, save a hero. Outcomes are RemoteEvents on the client; the form reads the reply
// variables ("result", "action").
class SimpleCreateRoom : public RemoteService {
    Q_OBJECT
    struct Token {
        explicit Token() = default;
    };

public:
    static inline const QString DEFAULT_LINK_TITLE = QStringLiteral("Your custom link");
    static inline const QString SERVICE_PATH = QStringLiteral("/FacebookApplicationService.axd");

    static SimpleCreateRoom& instance();
    static void resetForTests();
    explicit SimpleCreateRoom(Token, QObject* parent = nullptr);

    // The service's host: the deployment's "baseServerURL" of the "Room" bundle.
    static QString DOMAIN();

    bool isCreating() const { return m_isCreating; }
    void setHeroDTO(std::shared_ptr<Hero> hero) { m_hero = std::move(hero); }

    void validateUniqueFbAppSuffix(const QString& roomAddress, const QString& affiliateUserId);
    void validateForActivation();
    void saveData();
    void checkpointFbAppSuffixAfterModelSave();
    FormPairs getVariables() const;

protected:
    void dispatchSuccessEvent() override;

private:
    std::shared_ptr<Hero> m_hero;
    bool m_isCreating = false;
};

} // namespace app
