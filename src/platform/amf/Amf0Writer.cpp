/*
 * Encodes a value tree as AMF0 by recursion. writeValue() picks the marker from the type, writes
 * scalars at once and comes back to itself for nested values, directly for a plain array or
 * through writeProperties() for named members. What has to go out as AMF3 is handed to m_amf3,
 * which is bound to the same output, so both encodings land there in stream order. The object
 * table lasts across write() calls until reset(), while the path and the element count start anew
 * with each write().
 */
#include "platform/amf/Amf0Writer.h"

#include "platform/amf/Limits.h"
#include "platform/amf/ValueNodes.h"
#include "platform/core/Error.h"

namespace platform::amf {

using namespace detail;

// m_own is declared before m_out and m_out before m_amf3, so the buffer exists when its address is
// taken and the AMF3 writer gets the same output.
Amf0Writer::Amf0Writer(EncodeOptions options)
    : m_own(std::in_place), m_out(&*m_own), m_options(options), m_amf3(*m_out, options) {}

Amf0Writer::Amf0Writer(ByteWriter& output, EncodeOptions options)
    : m_out(&output), m_options(options), m_amf3(output, options) {}

void Amf0Writer::reset() {
    m_amf3.reset();
    m_objects.clear();
    m_objectCount = 0;
    m_path.clear();
}

QByteArray Amf0Writer::encode(const Value& value, EncodeOptions options) {
    Amf0Writer w(options);
    w.write(value);
    return w.take();
}

void Amf0Writer::write(const Value& value) {
    // A write that threw leaves its open containers in m_path, so the path is emptied first. Bytes
    // already written stay in the output.
    m_path.clear();
    m_elements = 0;
    writeValue(value, 1);
}

void Amf0Writer::writeAmf3(const Value& value) {
    m_out->writeU8(0x11);
    m_amf3.write(value);
}

void Amf0Writer::writeProperties(const std::vector<Value::Member>& members, int depth) {
    for (const auto& [name, v] : members) {
        m_out->writeStr16(name);
        writeValue(v, depth + 1);
    }
    // An empty name followed by 0x09 ends the list: the three bytes 00 00 09.
    m_out->writeU16(0);
    m_out->writeU8(0x09);
}

void Amf0Writer::writeValue(const Value& v, int depth) {
    if (++m_elements > kMaxElements)
        throw ArgumentError(
            QStringLiteral("More than %1 values to write in one AMF0 value").arg(kMaxElements));
    switch (v.type()) {
    case Type::Undefined:
        m_out->writeU8(0x06);
        return;
    case Type::Null:
        m_out->writeU8(0x05);
        return;
    case Type::Bool:
        m_out->writeU8(0x01);
        m_out->writeU8(v.toBool() ? 1 : 0);
        return;
    case Type::Int:
    case Type::Double:
        m_out->writeU8(0x00);
        m_out->writeDouble(v.toDouble());
        return;
    case Type::String: {
        const QByteArray utf8 = v.toString().toUtf8();
        // The limit counts UTF-8 bytes, not characters: 65535 bytes still fit the 16-bit length,
        // 65536 take the long form with a 32-bit length.
        if (utf8.size() <= 0xFFFF) {
            m_out->writeU8(0x02);
            m_out->writeStr16Utf8(utf8);
        } else {
            if (quint64(utf8.size()) > 0xFFFFFFFFu)
                throw ArgumentError(
                    QStringLiteral("String of %1 bytes is too long for AMF0").arg(utf8.size()));
            m_out->writeU8(0x0C);
            m_out->writeU32(quint32(utf8.size()));
            m_out->writeBytes(utf8);
        }
        return;
    }
    case Type::Date:
        // The time-zone field is written as zero: readers ignore it and the time is UTC.
        m_out->writeU8(0x0B);
        m_out->writeDouble(v.dateValue());
        m_out->writeS16(0);
        // A date takes an object number although it is not entered in m_objects. An array holding
        // a date and then an object numbers them 0, 1 and 2.
        ++m_objectCount;
        return;
    case Type::XmlDocument: {
        const QByteArray utf8 = v.toString().toUtf8();
        if (quint64(utf8.size()) > 0xFFFFFFFFu)
            throw ArgumentError(QStringLiteral("XML of %1 bytes is too long for AMF0").arg(utf8.size()));
        m_out->writeU8(0x0F);
        m_out->writeU32(quint32(utf8.size()));
        m_out->writeBytes(utf8);
        ++m_objectCount;
        return;
    }
    case Type::Xml:
    case Type::ByteArray:
    case Type::Vector:
    case Type::Dictionary:
        writeAmf3(v);
        return;
    case Type::Object:
        if (v.isExternalizable()) {
            writeAmf3(v);
            return;
        }
        break;
    default:
        break;
    }

    const Node* node = v.node();
    if (!node) { // a back reference whose container is gone
        m_out->writeU8(0x06);
        return;
    }
    if (m_options.references) {
        auto it = m_objects.find(node);
        if (it != m_objects.end()) {
            m_out->writeU8(0x07);
            m_out->writeU16(quint16(it->second));
            return;
        }
        // A reference holds 16 bits, so 65535 is the last number recorded. Later objects are
        // written in full each time, and a cycle made only of them ends in the depth error below.
        if (m_objectCount <= 0xFFFF)
            m_objects.emplace(node, m_objectCount);
    } else if (m_path.count(node)) {
        // A node already on the path from the root would recurse without end. A node that is
        // merely shared is off the path by then and is written out again.
        throw ArgumentError(QStringLiteral("A cyclic value cannot be written without AMF references"));
    }
    if (depth > kMaxDepth)
        throw ArgumentError(QStringLiteral("Value nested deeper than %1 levels").arg(kMaxDepth));
    // Raised after the lookup has used it as a zero-based number and before the children are
    // written, so a container's number is lower than theirs.
    ++m_objectCount;
    m_path.insert(node);

    if (auto o = v.objectNode()) {
        const QString& cls = o->traits->className;
        if (cls.isEmpty()) {
            m_out->writeU8(0x03);
        } else {
            m_out->writeU8(0x10);
            m_out->writeStr16(cls);
        }
        // Sealed and dynamic members go out as one list, sealed ones first in traits order.
        std::vector<Value::Member> members;
        members.reserve(size_t(o->traits->sealedNames.size()) + o->dynamic.items().size());
        for (qsizetype i = 0; i < o->traits->sealedNames.size(); ++i)
            members.emplace_back(o->traits->sealedNames[i], o->sealed[size_t(i)]);
        members.insert(members.end(), o->dynamic.items().begin(), o->dynamic.items().end());
        writeProperties(members, depth);
    } else if (auto a = v.arrayNode()) {
        if (v.isArray() && a->assoc.isEmpty()) {
            m_out->writeU8(0x0A);
            m_out->writeU32(quint32(a->dense.size()));
            for (const Value& c : a->dense)
                writeValue(c, depth + 1);
        } else {
            // Dense elements become the keys "0", "1", ... ahead of the associative part.
            std::vector<Value::Member> members;
            members.reserve(a->dense.size() + a->assoc.items().size());
            for (size_t i = 0; i < a->dense.size(); ++i)
                members.emplace_back(QString::number(i), a->dense[i]);
            members.insert(members.end(), a->assoc.items().begin(), a->assoc.items().end());
            m_out->writeU8(0x08);
            // The count covers both parts: two dense elements and one named member give 3.
            m_out->writeU32(quint32(members.size()));
            writeProperties(members, depth);
        }
    }
    // Off the path again, so a sibling may hold the same node without being taken for a cycle.
    m_path.erase(node);
}

} // namespace platform::amf
