#pragma once

#include "platform/core/UncaughtErrors.h"

#include <QStringList>

namespace testsupport {

// While it lives, what reaches the uncaught-error handler is described into `into` and goes no
// further, so a test can check that nothing (or the right thing) escaped.
class CollectUncaught {
public:
    explicit CollectUncaught(QStringList& into) : m_into(into) {
        platform::uncaughtErrorEvents().addEventListener(
            platform::UncaughtErrorEvent::UNCAUGHT_ERROR, {this, "uncaught"}, [this](platform::Event& e) {
                auto& u = static_cast<platform::UncaughtErrorEvent&>(e);
                m_into.append(platform::describeError(u.error));
                u.preventDefault();
            });
    }
    ~CollectUncaught() { platform::uncaughtErrorEvents().removeListenersOf(this); }
    CollectUncaught(const CollectUncaught&) = delete;
    CollectUncaught& operator=(const CollectUncaught&) = delete;

private:
    QStringList& m_into;
};

} // namespace testsupport
