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
    bool set(const QString& key, const Value& value);
    bool remove(const QString& key);
    void reserve(qsizetype n) { m_items.reserve(size_t(n)); }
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

struct ObjectNode : Node {
    std::shared_ptr<const Traits> traits;
    std::vector<Value> sealed; // one per traits->sealedNames
    Members dynamic;
    QByteArray external; // custom body of an externalizable object, as received
    Value body;          // decoded body of the wrapper classes whose body is one AMF3 value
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
