/*
 * Reads the CI variable; set but empty counts as not set.
 */
#include "support/Peers.h"

#include <QtGlobal>

namespace testsupport {

bool peersRequired() {
    return !qEnvironmentVariableIsEmpty("CI");
}

} // namespace testsupport
