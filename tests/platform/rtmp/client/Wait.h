#pragma once

#include <QTest>
#include <functional>

// Runs the event loop until `cond` holds (bounded in time); false when it never did.
inline bool waitUntil(const std::function<bool()>& cond, int ms = 5000) {
    return QTest::qWaitFor(cond, ms);
}
