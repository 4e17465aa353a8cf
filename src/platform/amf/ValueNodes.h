#pragma once

// The shared nodes behind complex values. Used by this library's readers and writers; other code
// should go through Value's accessors.

#include "platform/amf/Value.h"

#include <QHash>
#include <memory>
#include <vector>

namespace platform::amf::detail {

// Named members in insertion order, with a hash index once the list is long enough for a linear
// search to matter (hostile ECMA arrays can carry many thousands of keys).
class Members {
public:
    qsizetype size() const { return qsizetype(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    const std::vector<Value::Member>& items() const { return m_items; }

    qsizetype indexOf(const QString& key) const;
    const Value* find(const QString& key) const;
    // True when the key was there already and its value was replaced.
    bool set(const QString& key, const Value& value) { return set(key, Value(value)); }
    bool set(const QString& key, Value&& value);
    // The value slot of a key the caller knows is not there yet, appended undefined.
    Value& appendNew(const QString& key);
    // The value slot of a key: its own when present (*replaced is then set), else appended.
    Value& place(const QString& key, bool* replaced);
    bool remove(const QString& key);
    void reserve(qsizetype n) { m_items.reserve(size_t(n)); }
    void shrinkToFit() {
        if (m_items.capacity() > m_items.size())
            m_items.shrink_to_fit();
    }
    // The value at a position, for code that rewrites values in place (keys stay as they are).
    Value& valueAt(qsizetype i) { return m_items[size_t(i)].second; }

private:
    static constexpr qsizetype kIndexThreshold = 16;
    void rebuildIndex();

    std::vector<Value::Member> m_items;
    QHash<QString, qsizetype> m_index; // used when m_items.size() > kIndexThreshold
};

struct Node {
    virtual ~Node() = default;
};

// What only externalizable objects have, kept apart so that the common node stays small (a
// decoded bulk holds tens of thousands of them).
struct ExternalPart {
    QByteArray external; // custom body, as received
    Value body;          // decoded body of the wrapper classes whose body is one AMF3 value
};

struct ObjectNode : Node {
    std::shared_ptr<const Traits> traits;
    std::vector<Value> sealed; // one per traits->sealedNames
    Members dynamic;
    std::unique_ptr<ExternalPart> externalPart;

    const QByteArray& external() const {
        return externalPart ? externalPart->external : emptyPart().external;
    }
    const Value& body() const { return externalPart ? externalPart->body : emptyPart().body; }
    ExternalPart& makeExternal() {
        if (!externalPart)
            externalPart = std::make_unique<ExternalPart>();
        return *externalPart;
    }

private:
    static const ExternalPart& emptyPart() {
        static const ExternalPart empty;
        return empty;
    }
};

// ECMA arrays use only the associative part; arrays use both.
struct ArrayNode : Node {
    std::vector<Value> dense;
    Members assoc;
};

struct VectorNode : Node {
    VectorKind kind = VectorKind::Object;
    bool fixed = false;
    QString typeName; // vector of objects only
    std::vector<Value> items;
};

struct DictionaryNode : Node {
    bool weakKeys = false;
    std::vector<Value::Entry> entries;
};

} // namespace platform::amf::detail
