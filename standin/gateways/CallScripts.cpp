#include "CallScripts.h"

#include <algorithm>

namespace standin::gateways {

CallScript CallScript::answerWith(amf::Value value) {
    CallScript s;
    s.action = Action::Result;
    s.result = std::move(value);
    return s;
}

CallScript CallScript::fault(QString code, QString description, QString details, QString level) {
    CallScript s;
    s.action = Action::Fault;
    s.code = std::move(code);
    s.description = std::move(description);
    s.details = std::move(details);
    s.level = std::move(level);
    return s;
}

CallScript CallScript::stall() {
    CallScript s;
    s.action = Action::Stall;
    return s;
}

CallScript CallScript::drop() {
    CallScript s;
    s.action = Action::Drop;
    return s;
}

CallScript CallScript::delay(int ms) {
    CallScript s;
    s.delayMs = ms;
    return s;
}

void CallScripts::set(const QString& operation, CallScript script) {
    remove(operation);
    m_entries.emplace_back(operation, std::move(script));
}

void CallScripts::remove(const QString& operation) {
    std::erase_if(m_entries, [&](const auto& e) { return e.first == operation; });
}

std::optional<CallScript> CallScripts::take(const QString& operation) {
    const auto it =
        std::find_if(m_entries.begin(), m_entries.end(), [&](const auto& e) { return e.first == operation; });
    if (it == m_entries.end())
        return std::nullopt;
    CallScript script = it->second;
    if (script.once)
        m_entries.erase(it);
    return script;
}

} // namespace standin::gateways
