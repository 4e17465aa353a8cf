#pragma once

#include "platform/amf/Value.h"

#include <QString>
#include <optional>
#include <vector>

namespace standin::gateways {

namespace amf = platform::amf;

// How a test wants the next calls of one operation ("AssetsService.GetFiles", or "upload" for the
// upload address) answered.
//
// Stall and Drop act on the whole HTTP reply, so they also hold back or lose the answers of any
// other call that shares the envelope. The call itself is still carried out in both cases (the
// server did the work; its answer is what goes missing), so a later read shows its effect.
struct CallScript {
    enum class Action {
        Serve,  // the service's own answer (with Delay: later)
        Result, // answer `result` instead
        Fault,  // answer a fault {level, code, description, details}
        Stall,  // keep the reply until GatewayServices::releaseHeld(), or for ever
        Drop,   // break the HTTP connection off after the reply headers, before the body
    };
    Action action = Action::Serve;
    amf::Value result;
    QString level = QStringLiteral("error");
    QString code = QStringLiteral("Server.Processing");
    QString description;
    QString details;
    int delayMs = 0;   // Serve, Result and Fault: answer after this long on the platform clock
    bool once = false; // applies to the next matching call only

    static CallScript answerWith(amf::Value value);
    static CallScript fault(QString code, QString description, QString details = {},
                            QString level = QStringLiteral("error"));
    static CallScript stall();
    static CallScript drop();
    static CallScript delay(int ms);
    CallScript& onlyOnce() {
        once = true;
        return *this;
    }
};

class CallScripts {
public:
    void set(const QString& operation, CallScript script);
    void remove(const QString& operation);
    void clear() { m_entries.clear(); }
    bool isEmpty() const { return m_entries.empty(); }
    // The script for this call, if any; a once-only script is used up.
    std::optional<CallScript> take(const QString& operation);

private:
    std::vector<std::pair<QString, CallScript>> m_entries;
};

} // namespace standin::gateways
