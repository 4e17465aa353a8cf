/*
 * Makes random check numbers and matches a reported number against the last one, held in one
 * static value.
 */
#include "roomapi/api/IsItMe.h"

#include "platform/core/Logging.h"

#include <QRandomGenerator>
#include <cmath>

namespace roomapi {

double IsItMe::newCheckNumber() {
    // Gives whole numbers from 0 to 9999000; a draw of 0.5 gives 4999500.
    s_checkNumber = std::ceil(QRandomGenerator::global()->generateDouble() * 9999 * 1000);
    return s_checkNumber;
}

std::optional<QString> IsItMe::getId() {
    qCDebug(lcRoomApi) << "IsItMe.getId(): no page bridge";
    return std::nullopt;
}

bool IsItMe::callMeFromJavascript(const QString&, double number) {
    return number == s_checkNumber;
}

} // namespace roomapi
