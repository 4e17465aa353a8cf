#pragma once

#include "platform/amf/ByteWriter.h"
#include "platform/amf/EncodeOptions.h"
#include "platform/amf/Value.h"

#include <QHash>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace platform::amf {

namespace detail {
struct Node;
struct ObjectNode;
} // namespace detail

// Encodes AMF3 values. The writer is one context: with references on, its tables run across every
// value written until reset(). Int values inside the 29-bit range go out as integers, everything
// else numeric as doubles. Throws ArgumentError for a value AMF3 cannot carry (a cycle without
// references, an empty member name, deeper than kMaxDepth, more than kMaxElements values).
class Amf3Writer {
public:
    explicit Amf3Writer(EncodeOptions options = {});
    explicit Amf3Writer(ByteWriter& output, EncodeOptions options = {});
    Amf3Writer(const Amf3Writer&) = delete;
    Amf3Writer& operator=(const Amf3Writer&) = delete;

    void write(const Value& value);
    const QByteArray& data() const { return m_out->data(); }
    QByteArray take() { return m_out->take(); }
    ByteWriter& output() { return *m_out; }
    void reset(); // a new context; the output is kept

    static QByteArray encode(const Value& value, EncodeOptions options = {});

    static void writeU29(ByteWriter& out, quint32 value); // throws ArgumentError at 2^29 and above

private:
    void writeValue(const Value& v, int depth);
    void writeString(const QString& s);
    void writeText(quint8 marker, const QByteArray& utf8);
    void writeObject(const detail::ObjectNode& o, int depth);
    bool writeTraitsReference(const std::shared_ptr<const Traits>& t);
    void writeMembers(const std::vector<Value::Member>& members, int depth, const char* what);

    std::optional<ByteWriter> m_own;
    ByteWriter* m_out;
    EncodeOptions m_options;
    QHash<QString, int> m_strings;
    std::unordered_map<const Traits*, std::pair<std::shared_ptr<const Traits>, int>> m_traitsByPointer;
    QHash<QString, int> m_traitsByContent;
    int m_traitCount = 0;
    std::unordered_map<const detail::Node*, int> m_objects;
    int m_objectCount = 0;
    std::unordered_set<const detail::Node*> m_path; // containers being written, to catch cycles
    qsizetype m_elements = 0;
};

} // namespace platform::amf
