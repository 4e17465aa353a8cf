/*
 * Keeps one process-wide pointer to the installed bridge, null until a caller sets one.
 */
#include "PageBridge.h"

namespace platform {

namespace {
PageBridge* g_bridge = nullptr;
}

PageBridge* PageBridge::instance() {
    return g_bridge;
}

void PageBridge::setInstance(PageBridge* bridge) {
    g_bridge = bridge;
}

} // namespace platform
