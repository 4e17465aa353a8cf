#include "ReplyScripts.h"

#include <algorithm>

namespace standin::web {

void ReplyScripts::set(const QString& path, ReplyScript script, const QString& type) {
    remove(path, type);
    m_entries.push_back({path, type, std::move(script)});
}

void ReplyScripts::remove(const QString& path, const QString& type) {
    std::erase_if(m_entries, [&](const Entry& e) { return e.path == path && e.type == type; });
}

// gcc 12 takes the copy of the optional answer below for a read of uninitialised bytes (a known false
// positive of -Wmaybe-uninitialized with std::optional); clang reports nothing here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
std::optional<ReplyScript> ReplyScripts::take(const QString& path, const QString& type) {
    auto find = [&](const QString& t) {
        return std::find_if(m_entries.begin(), m_entries.end(),
                            [&](const Entry& e) { return e.path == path && e.type == t; });
    };
    auto it = type.isEmpty() ? m_entries.end() : find(type);
    if (it == m_entries.end())
        it = find(QString());
    if (it == m_entries.end())
        return std::nullopt;
    ReplyScript script = it->script;
    if (script.once)
        m_entries.erase(it);
    return script;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

} // namespace standin::web
