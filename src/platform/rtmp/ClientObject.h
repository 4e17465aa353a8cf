#pragma once

#include "platform/amf/Value.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>

namespace platform::rtmp {

// An object whose operations the peer calls by name: the client object of a connection (server
// calls), of a stream (data messages such as "onMetaData") or of a shared object ("send" messages).
// An operation's error reaches the global handler of uncaught errors; a connection answers the
// server with _error for it.
class ClientObject {
public:
    virtual ~ClientObject() = default;
    virtual bool hasOperation(const QString& name) const = 0;
    virtual amf::Value invoke(const QString& name, const QList<amf::Value>& args) = 0;
};

// A client object made of functions registered by name.
class FunctionClient : public ClientObject {
public:
    using Operation = std::function<amf::Value(const QList<amf::Value>& args)>;

    FunctionClient& on(const QString& name, Operation op) {
        m_ops.insert(name, std::move(op));
        return *this;
    }
    // For operations that return nothing.
    FunctionClient& onCall(const QString& name, std::function<void(const QList<amf::Value>&)> op) {
        return on(name, [op = std::move(op)](const QList<amf::Value>& args) {
            op(args);
            return amf::Value();
        });
    }
    bool hasOperation(const QString& name) const override { return m_ops.contains(name); }
    amf::Value invoke(const QString& name, const QList<amf::Value>& args) override {
        auto it = m_ops.find(name);
        return it == m_ops.end() ? amf::Value() : (*it)(args);
    }

private:
    QHash<QString, Operation> m_ops;
};

} // namespace platform::rtmp
