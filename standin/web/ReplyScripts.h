#pragma once

#include "ServiceHandlers.h"

#include <QString>
#include <optional>
#include <vector>

namespace standin::web {

// How a test wants the requests on one path (and, for the two services, one "type") answered.
struct ReplyScript {
    enum class Timing {
        Now,     // as soon as the request is in
        Delayed, // after delayMs on the platform clock (virtual time under a TestClock)
        Never,   // held until WebServices::releaseStalled(), or for ever
    };
    std::optional<HttpAnswer> answer; // none: the service's own answer
    Timing timing = Timing::Now;
    int delayMs = 0;
    bool once = false; // applies to the next matching request only
};

// Scripts by (path, type). A script for a type wins over one for the whole path.
class ReplyScripts {
public:
    void set(const QString& path, ReplyScript script, const QString& type = {});
    void remove(const QString& path, const QString& type = {});
    void clear() { m_entries.clear(); }
    bool isEmpty() const { return m_entries.empty(); }
    // The script for this request, if any; a once-only script is used up.
    std::optional<ReplyScript> take(const QString& path, const QString& type);

private:
    struct Entry {
        QString path;
        QString type;
        ReplyScript script;
    };
    std::vector<Entry> m_entries;
};

} // namespace standin::web
