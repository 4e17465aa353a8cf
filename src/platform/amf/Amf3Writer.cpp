/*
 * Walks a Value depth first and appends its AMF3 bytes to a ByteWriter. Scalars are finished
 * inside writeValue(), while containers recurse into it through writeObject(), writeMembers() or
 * the vector and dictionary branches. A decoder numbers strings, traits and objects by their order
 * of arrival, so the tables and counters here must advance at the same points in the stream, or
 * later references name the wrong entry. Tables carry over from one write() to the next, but the
 * cycle path and the element count start afresh.
 */
#include "platform/amf/Amf3Writer.h"

#include "platform/amf/Limits.h"
#include "platform/amf/ValueNodes.h"
#include "platform/core/Error.h"

#include <cmath>

namespace platform::amf {

using namespace detail;

namespace {

// A signed 29-bit integer runs from -268435456 to 268435455; writeValue() sends an Int outside
// that as a double.
constexpr qint64 kMinInt29 = -(qint64(1) << 28);
constexpr qint64 kMaxInt29 = (qint64(1) << 28) - 1;

// Each text goes in after its length: names may hold any character, the separators included, and
// two different traits must never make one key.
void appendText(QString& key, const QString& text) {
    key += QString::number(text.size());
    key += QLatin1Char(':');
    key += text;
}

// Builds the text by which equal traits at different addresses are recognised. A dynamic class A
// with one sealed name x gives "d-1:A1:x".
QString traitsKey(const Traits& t) {
    QString key;
    key += QLatin1Char(t.dynamic ? 'd' : '-');
    key += QLatin1Char(t.externalizable ? 'e' : '-');
    appendText(key, t.className);
    for (const QString& n : t.sealedNames)
        appendText(key, n);
    return key;
}

} // namespace

// m_out may point into m_own here because m_own is declared first and so is constructed first;
// swapping the two members would break this.
Amf3Writer::Amf3Writer(EncodeOptions options) : m_own(std::in_place), m_out(&*m_own), m_options(options) {}

// m_own stays empty and the bytes go straight to the caller's writer, which must outlive this one.
Amf3Writer::Amf3Writer(ByteWriter& output, EncodeOptions options) : m_out(&output), m_options(options) {}

// Tables and counters must go back together: an index is only meaningful against a decoder table
// that starts empty at the same point.
void Amf3Writer::reset() {
    m_strings.clear();
    m_traitsByPointer.clear();
    m_traitsByContent.clear();
    m_traitCount = 0;
    m_objects.clear();
    m_objectCount = 0;
    m_path.clear();
    m_elements = 0;
}

QByteArray Amf3Writer::encode(const Value& value, EncodeOptions options) {
    Amf3Writer w(options);
    w.write(value);
    return w.take();
}

void Amf3Writer::write(const Value& value) {
    // An exception thrown while writing skips the erase at the end of writeValue(), so containers
    // of a failed value may still be listed here.
    m_path.clear();
    m_elements = 0;
    writeValue(value, 1);
}

// Seven bits per byte, highest first, with the top bit set while more follow; a fourth byte
// carries eight bits, making 29. For example, 300 becomes 0x82 0x2C.
void Amf3Writer::writeU29(ByteWriter& out, quint32 v) {
    if (v < 0x80) {
        out.writeU8(quint8(v));
    } else if (v < 0x4000) {
        out.writeU8(quint8((v >> 7) | 0x80));
        out.writeU8(quint8(v & 0x7F));
    } else if (v < 0x200000) {
        out.writeU8(quint8((v >> 14) | 0x80));
        out.writeU8(quint8(((v >> 7) & 0x7F) | 0x80));
        out.writeU8(quint8(v & 0x7F));
    } else if (v < 0x20000000) {
        out.writeU8(quint8(((v >> 22) & 0x7F) | 0x80));
        out.writeU8(quint8(((v >> 15) & 0x7F) | 0x80));
        out.writeU8(quint8(((v >> 8) & 0x7F) | 0x80));
        out.writeU8(quint8(v & 0xFF));
    } else {
        throw ArgumentError(QStringLiteral("%1 does not fit an AMF3 U29").arg(v));
    }
}

void Amf3Writer::writeString(const QString& s) {
    // The empty string is an inline length of zero, (0 << 1) | 1, and takes no table slot, so it
    // must not reach the table below.
    if (s.isEmpty()) {
        m_out->writeU8(0x01);
        return;
    }
    if (m_options.references) {
        auto it = m_strings.constFind(s);
        if (it != m_strings.cend()) {
            // A clear low bit marks a reference: the string with index 2 is sent as 4.
            writeU29(*m_out, quint32(*it) << 1);
            return;
        }
        // The size before insertion is the new index, so distinct strings are numbered 0, 1, 2 in
        // the order they are first written.
        m_strings.insert(s, int(m_strings.size()));
    }
    const QByteArray utf8 = s.toUtf8();
    // The limit and the length prefix count UTF-8 bytes, not the UTF-16 units of the QString.
    if (quint64(utf8.size()) > kMaxAmf3Length)
        throw ArgumentError(QStringLiteral("String of %1 bytes is too long for AMF3").arg(utf8.size()));
    writeU29(*m_out, (quint32(utf8.size()) << 1) | 1);
    m_out->writeBytes(utf8);
}

void Amf3Writer::writeText(quint8 marker, const QByteArray& bytes) {
    if (quint64(bytes.size()) > kMaxAmf3Length)
        throw ArgumentError(QStringLiteral("%1 bytes are too many for AMF3").arg(bytes.size()));
    m_out->writeU8(marker);
    writeU29(*m_out, (quint32(bytes.size()) << 1) | 1);
    m_out->writeBytes(bytes);
    ++m_objectCount; // takes an object-table slot even though it is never referenced by us
}

// Returns true when a reference was written and the traits need nothing more. False tells the
// caller to write the block inline; with references on, its index has then already been taken.
bool Amf3Writer::writeTraitsReference(const std::shared_ptr<const Traits>& t) {
    if (!m_options.references)
        return false;
    // The pointer lookup spares building the text key for traits already met. The entry holds the
    // shared_ptr as well, so the address cannot be reused by other traits while it serves as a
    // key.
    auto it = m_traitsByPointer.find(t.get());
    int index = -1;
    if (it != m_traitsByPointer.end()) {
        index = it->second.second;
    } else {
        const QString key = traitsKey(*t);
        auto c = m_traitsByContent.constFind(key);
        if (c != m_traitsByContent.cend()) {
            index = *c;
        } else {
            m_traitsByContent.insert(key, m_traitCount);
            m_traitsByPointer.emplace(t.get(), std::make_pair(t, m_traitCount));
            ++m_traitCount;
            return false;
        }
        // Same content at a new address: remember this pointer under the old index, without using
        // up another.
        m_traitsByPointer.emplace(t.get(), std::make_pair(t, index));
    }
    // The low bits 01 mean an inline object with referenced traits, so index 3 is sent as 13.
    writeU29(*m_out, (quint32(index) << 2) | 1);
    return true;
}

// Writes name and value pairs closed by an empty name. That terminator is why a member with an
// empty name is refused: a decoder would take it for the end of the list.
void Amf3Writer::writeMembers(const std::vector<Value::Member>& members, int depth, const char* what) {
    for (const auto& [name, v] : members) {
        if (name.isEmpty())
            throw ArgumentError(
                QStringLiteral("AMF3 cannot carry an %1 with an empty name").arg(QLatin1String(what)));
        writeString(name);
        writeValue(v, depth + 1);
    }
    m_out->writeU8(0x01);
}

// Writes what follows the object marker: the traits, then the values in the order the traits
// announce. References to the object itself were dealt with by writeValue().
void Amf3Writer::writeObject(const ObjectNode& o, int depth) {
    const Traits& t = *o.traits;
    if (!writeTraitsReference(o.traits)) {
        if (t.externalizable) {
            // The three low bits set mean inline object, inline traits, externalizable. Only the
            // class name follows, with no member count or names.
            writeU29(*m_out, 0x07);
            writeString(t.className);
        } else {
            const quint32 count = quint32(t.sealedNames.size());
            // The count sits above four flag bits in a 29-bit number, which leaves it 25 bits.
            if (count >= (1u << 25))
                throw ArgumentError(QStringLiteral("Too many sealed members for AMF3: %1").arg(count));
            // A dynamic class with two sealed names gives 0x03 | 0x08 | 0x20 = 0x2B.
            writeU29(*m_out, 0x03 | (t.dynamic ? 0x08 : 0) | (count << 4));
            writeString(t.className);
            for (const QString& n : t.sealedNames)
                writeString(n);
        }
    }
    if (t.externalizable) {
        if (!o.body().isUndefined())
            writeValue(o.body(), depth + 1);
        else
            m_out->writeBytes(o.external());
        return;
    }
    // The loop runs over the names, not the stored values, and pads with a default Value, because
    // a decoder reads exactly one value per announced name.
    for (qsizetype i = 0; i < t.sealedNames.size(); ++i)
        writeValue(size_t(i) < o.sealed.size() ? o.sealed[size_t(i)] : Value(), depth + 1);
    if (t.dynamic)
        writeMembers(o.dynamic.items(), depth, "object member");
}

// The depth is that of v itself, 1 for the root, and each container passes depth + 1 to what it
// holds.
void Amf3Writer::writeValue(const Value& v, int depth) {
    if (++m_elements > kMaxElements)
        throw ArgumentError(
            QStringLiteral("More than %1 values to write in one AMF3 value").arg(kMaxElements));
    switch (v.type()) {
    case Type::Undefined:
        m_out->writeU8(0x00);
        return;
    case Type::Null:
        m_out->writeU8(0x01);
        return;
    case Type::Bool:
        m_out->writeU8(v.toBool() ? 0x03 : 0x02);
        return;
    case Type::Int: {
        const qint64 i = v.toInt64();
        if (i >= kMinInt29 && i <= kMaxInt29) {
            m_out->writeU8(0x04);
            // The mask keeps the low 29 bits of the two's complement form: -1 becomes 0x1FFFFFFF,
            // written as four 0xFF bytes.
            writeU29(*m_out, quint32(i) & 0x1FFFFFFF);
        } else {
            m_out->writeU8(0x05);
            m_out->writeDouble(double(i));
        }
        return;
    }
    case Type::Double:
        m_out->writeU8(0x05);
        m_out->writeDouble(v.toDouble());
        return;
    case Type::String:
        m_out->writeU8(0x06);
        writeString(v.toString());
        return;
    case Type::XmlDocument:
        writeText(0x07, v.toString().toUtf8());
        return;
    case Type::Xml:
        writeText(0x0B, v.toString().toUtf8());
        return;
    case Type::ByteArray:
        writeText(0x0C, v.toByteArray());
        return;
    case Type::Date:
        m_out->writeU8(0x08);
        m_out->writeU8(0x01);
        m_out->writeDouble(v.dateValue());
        // Dates are written inline each time, yet they occupy an object-table slot in the decoder,
        // so the count must move.
        ++m_objectCount;
        return;
    default:
        break;
    }

    const Node* node = v.node();
    if (!node) { // a back reference whose container is gone
        m_out->writeU8(0x00);
        return;
    }
    quint8 marker = 0x0A;
    const VectorNode* vec = v.vectorNode();
    switch (v.type()) {
    case Type::Object:
        marker = 0x0A;
        break;
    case Type::EcmaArray:
    case Type::Array:
        marker = 0x09;
        break;
    case Type::Vector:
        // Relies on VectorKind running Int, UInt, Double, Object from zero, which gives the
        // markers 0x0D to 0x10.
        marker = quint8(0x0D + int(vec->kind));
        break;
    case Type::Dictionary:
        marker = 0x11;
        break;
    default:
        break;
    }
    m_out->writeU8(marker);
    if (m_options.references) {
        auto it = m_objects.find(node);
        if (it != m_objects.end()) {
            writeU29(*m_out, quint32(it->second) << 1);
            return;
        }
        // Registered before its members are written, so a member that leads back here finds the
        // entry and ends the cycle as a reference.
        m_objects.emplace(node, m_objectCount);
    } else if (m_path.count(node)) {
        // Only containers still open are in m_path. A node shared by two siblings is therefore
        // written twice, and just one that contains itself is refused.
        throw ArgumentError(QStringLiteral("A cyclic value cannot be written without AMF references"));
    }
    // Checked after the reference lookup, since a reference does not recurse any further.
    if (depth > kMaxDepth)
        throw ArgumentError(QStringLiteral("Value nested deeper than %1 levels").arg(kMaxDepth));
    // The container takes its number before its contents take theirs: an outer array gets 0 and
    // the first object in it 1.
    ++m_objectCount;
    m_path.insert(node);

    if (auto o = v.objectNode()) {
        writeObject(*o, depth);
    } else if (auto a = v.arrayNode()) {
        // The header counts the dense part alone; the named part comes next and ends at its empty
        // name, then the dense values follow.
        writeU29(*m_out, (quint32(a->dense.size()) << 1) | 1);
        writeMembers(a->assoc.items(), depth, "array key");
        for (const Value& c : a->dense)
            writeValue(c, depth + 1);
    } else if (vec) {
        writeU29(*m_out, (quint32(vec->items.size()) << 1) | 1);
        m_out->writeU8(vec->fixed ? 1 : 0);
        switch (vec->kind) {
        case VectorKind::Int:
            // Numeric items are bare fixed-size fields without markers, so they do not pass
            // through writeValue() or count as elements.
            for (const Value& c : vec->items)
                m_out->writeS32(qint32(c.toInt()));
            break;
        case VectorKind::UInt:
            for (const Value& c : vec->items)
                m_out->writeU32(quint32(c.toInt()));
            break;
        case VectorKind::Double:
            for (const Value& c : vec->items)
                m_out->writeDouble(c.toDouble());
            break;
        case VectorKind::Object:
            writeString(vec->typeName);
            for (const Value& c : vec->items)
                writeValue(c, depth + 1);
            break;
        }
    } else if (auto d = v.dictionaryNode()) {
        writeU29(*m_out, (quint32(d->entries.size()) << 1) | 1);
        m_out->writeU8(d->weakKeys ? 1 : 0);
        for (const auto& [key, value] : d->entries) {
            // Keys are full values, so a container used as a key takes an object slot before its
            // value does.
            writeValue(key, depth + 1);
            writeValue(value, depth + 1);
        }
    }
    // Closing the container lets a later sibling hold the same node without being taken for a
    // cycle.
    m_path.erase(node);
}

} // namespace platform::amf
