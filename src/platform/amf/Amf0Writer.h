#pragma once

#include "platform/amf/Amf3Writer.h"
#include "platform/amf/ByteWriter.h"
#include "platform/amf/EncodeOptions.h"
#include "platform/amf/Value.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace platform::amf {

// Encodes AMF0 values. Every number is written as a double. Kinds AMF0 lacks (byte arrays, E4X
// XML, vectors, dictionaries, externalizable objects) go out as one AMF3 value behind the switch
// marker 0x11; writeAmf3() does that for any value (AMF3 arguments of remoting version 3 and
// RTMP AMF3 commands). Arrays with an associative part become ECMA arrays. The writer is one
// context for its AMF0 reference table and the AMF3 tables behind 0x11 (with references on).
// Throws ArgumentError for a value AMF0 cannot carry.
class Amf0Writer {
public:
    explicit Amf0Writer(EncodeOptions options = {});
    explicit Amf0Writer(ByteWriter& output, EncodeOptions options = {});
    Amf0Writer(const Amf0Writer&) = delete;
    Amf0Writer& operator=(const Amf0Writer&) = delete;

    void write(const Value& value);
    void writeAmf3(const Value& value);
    const QByteArray& data() const { return m_out->data(); }
    QByteArray take() { return m_out->take(); }
    ByteWriter& output() { return *m_out; }
    void reset(); // a new context; the output is kept

    static QByteArray encode(const Value& value, EncodeOptions options = {});

private:
    void writeValue(const Value& v, int depth);
    void writeProperties(const std::vector<Value::Member>& members, int depth);

    std::optional<ByteWriter> m_own;
    ByteWriter* m_out;
    EncodeOptions m_options;
    Amf3Writer m_amf3;
    std::unordered_map<const detail::Node*, int> m_objects;
    int m_objectCount = 0;
    std::unordered_set<const detail::Node*> m_path;
    qsizetype m_elements = 0;
};

} // namespace platform::amf
