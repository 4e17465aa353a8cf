/*
 * Turns AMF0 bytes into a graph of Values by recursive descent. read() starts a value at depth 1;
 * readValue picks a case by the marker byte and recurses through readProperties or the strict
 * array loop, while nesting heights travel back up through an out parameter. Objects, arrays,
 * dates and XML documents enter m_objects in the order they are met, and a reference marker picks
 * from that table by index. The budget is shared with the AMF3 reader that marker 0x11 creates,
 * and the tables carry over from one value to the next until reset().
 */
#include "platform/amf/Amf0Reader.h"

#include "platform/amf/Amf3Reader.h"
#include "platform/amf/DecodeBudget.h"
#include "platform/amf/DecodeError.h"
#include "platform/amf/GraphOwnership.h"
#include "platform/amf/ValueNodes.h"

#include <algorithm>
#include <functional>

namespace platform::amf {

using namespace detail;

namespace {
// Limits how many elements are reserved ahead for a strict array, since the count comes from the
// input. Longer arrays grow as their elements are decoded.
constexpr qsizetype kReserveCap = 4096;
constexpr quint8 kObjectEnd = 0x09;
} // namespace

// m_in points into m_own, so m_own must stay declared before it, and copying is deleted because a
// copy would point into the source.
Amf0Reader::Amf0Reader(QByteArray data, DecodeLimits limits)
    : m_own(std::in_place, std::move(data)), m_in(&*m_own), m_budget(std::make_unique<DecodeBudget>()) {
    m_budget->limits = limits;
}

// Borrows the caller's reader, which must outlive this one; reading moves the caller's position.
Amf0Reader::Amf0Reader(ByteReader& input, DecodeLimits limits)
    : m_in(&input), m_budget(std::make_unique<DecodeBudget>()) {
    m_budget->limits = limits;
}

// Defined here because the header only forward-declares the types that the member pointers and the
// slot vector must destroy.
Amf0Reader::~Amf0Reader() = default;

// Leaves the input position alone, and keeps m_traitsByClass, whose entries depend on the class
// name only. The AMF3 reader is dropped and made anew at the next 0x11 marker.
void Amf0Reader::reset() {
    m_objects.clear();
    m_ownership.clear();
    m_amf3.reset();
    m_budget->reset();
}

Value Amf0Reader::read() {
    int height = 0;
    Value v = readValue(1, height);
    m_ownership.add(v, m_budget->ownershipInDoubt());
    return v;
}

Value Amf0Reader::decode(const QByteArray& bytes, DecodeLimits limits) {
    Amf0Reader r(bytes, limits);
    Value v = r.read();
    if (!r.atEnd())
        r.input().fail(QStringLiteral("%1 bytes left after the value").arg(r.input().remaining()));
    return v;
}

// One reader serves the whole buffer, so a later value may refer to an object inside an earlier
// one. An empty buffer gives an empty list.
QList<Value> Amf0Reader::decodeAll(const QByteArray& bytes, DecodeLimits limits) {
    Amf0Reader r(bytes, limits);
    QList<Value> out;
    while (!r.atEnd())
        out << r.read();
    return out;
}

// Objects with the same class name share one Traits; anonymous objects pass an empty name and
// share one as well.
std::shared_ptr<const Traits> Amf0Reader::typedTraits(const QString& className) {
    auto it = m_traitsByClass.find(className);
    if (it != m_traitsByClass.end())
        return *it;
    auto t = std::make_shared<Traits>();
    t->className = className;
    return *m_traitsByClass.insert(className, std::move(t));
}

// Raises childMax to the greatest height among the property values and leaves it untouched for an
// empty list. The end marker is only peeked at, so after an empty name any other marker is still
// there for readValue.
void Amf0Reader::readProperties(int depth, int& childMax,
                                const std::function<void(const QString&, const Value&)>& add) {
    for (;;) {
        const QString name = m_in->readStr16("property name");
        // The list ends at an empty name followed by the object-end marker; an empty name before any
        // other marker is a property called "".
        if (name.isEmpty() && m_in->peekU8("object end") == kObjectEnd) {
            m_in->skip(1, "object end");
            return;
        }
        int h = 0;
        Value v = readValue(depth + 1, h);
        childMax = std::max(childMax, h);
        add(name, v);
    }
}

Value Amf0Reader::readReference(int depth, int& height, qsizetype start) {
    const quint16 index = m_in->readU16("reference");
    if (index >= m_objects.size())
        m_in->failAt(
            start,
            QStringLiteral("reference %1 out of range (%2 objects so far)").arg(index).arg(m_objects.size()));
    const Slot& slot = m_objects[index];
    // An incomplete slot is a container still being read, so this reference points back to an
    // enclosing one and closes a cycle. Its height is not known yet, hence the 0.
    if (!slot.complete) {
        m_budget->weakEdges = true;
        height = 0;
        return slot.value.weakened();
    }
    // The target may have been read near the top and be referenced much deeper, so its stored
    // height is checked against the depth here without walking it again.
    m_budget->checkReference(*m_in, depth, slot.height);
    height = slot.height;
    return slot.value;
}

Value Amf0Reader::readValue(int depth, int& height) {
    height = 0;
    // Kept so that errors about the marker itself report where it stands, not the byte after it.
    const qsizetype start = m_in->position();
    m_budget->addElements(*m_in);
    const quint8 marker = m_in->readU8("AMF0 value marker");
    switch (marker) {
    case 0x00:
        return m_in->readDouble("number");
    case 0x01:
        return m_in->readU8("boolean") != 0;
    case 0x02:
    case 0x0C: {
        const qsizetype length = marker == 0x02 ? m_in->readU16("string") : m_in->readU32("long string");
        // The declared length is checked against the input before any text is read.
        m_in->require(length, "string");
        m_budget->addPayload(*m_in, length);
        return m_in->readUtf8(length, "string");
    }
    case 0x03:
    case 0x10: {
        m_budget->enter(*m_in, depth);
        auto node = std::make_shared<ObjectNode>();
        node->traits = typedTraits(marker == 0x10 ? m_in->readStr16("class name") : QString());
        const Value object = Value::fromNode(Type::Object, node);
        // Registered before its members are read: this keeps the table in wire order and lets a
        // member refer to its own parent. The Value shares the node, so properties added later
        // show up in it.
        m_objects.push_back({object, 0, false});
        // An index, not a reference to the slot, because nested values push to m_objects and may
        // reallocate it.
        const size_t index = m_objects.size() - 1;
        int childMax = 0;
        readProperties(depth, childMax, [&](const QString& k, const Value& v) {
            if (node->dynamic.set(k, v))
                m_budget->replacedMembers = true;
        });
        // Scalars have height 0, so an empty object or one holding just a number has height 1, and
        // an object around that one has height 2.
        height = childMax + 1;
        m_objects[index].complete = true;
        m_objects[index].height = height;
        return object;
    }
    case 0x05:
        return nullptr;
    case 0x06:
    case 0x0D: // "unsupported": the sender had nothing to put here
        return {};
    case 0x07:
        return readReference(depth, height, start);
    case 0x08: {
        m_budget->enter(*m_in, depth);
        m_in->readU32("ECMA array count"); // a hint only; the list runs to the end marker
        auto node = std::make_shared<ArrayNode>();
        const Value array = Value::fromNode(Type::EcmaArray, node);
        m_objects.push_back({array, 0, false});
        const size_t index = m_objects.size() - 1;
        int childMax = 0;
        readProperties(depth, childMax, [&](const QString& k, const Value& v) {
            if (node->assoc.set(k, v))
                m_budget->replacedMembers = true;
        });
        height = childMax + 1;
        m_objects[index].complete = true;
        m_objects[index].height = height;
        return array;
    }
    case 0x0A: {
        m_budget->enter(*m_in, depth);
        const quint32 count = m_in->readU32("strict array count");
        // An element takes at least its marker byte, so a count of 10 with 6 bytes left cannot be
        // met and fails before anything is reserved.
        if (count > quint64(m_in->remaining()))
            m_in->fail(QStringLiteral("strict array declares %1 elements but only %2 bytes are left")
                           .arg(count)
                           .arg(m_in->remaining()));
        auto node = std::make_shared<ArrayNode>();
        const Value array = Value::fromNode(Type::Array, node);
        m_objects.push_back({array, 0, false});
        const size_t index = m_objects.size() - 1;
        node->dense.reserve(std::min<size_t>(count, kReserveCap));
        int childMax = 0, h = 0;
        for (quint32 i = 0; i < count; ++i) {
            node->dense.push_back(readValue(depth + 1, h));
            childMax = std::max(childMax, h);
        }
        height = childMax + 1;
        m_objects[index].complete = true;
        m_objects[index].height = height;
        return array;
    }
    case 0x0B: {
        const double ms = m_in->readDouble("date");
        const qint16 tz = m_in->readS16("date time zone");
        Value date = Value::date(ms, tz);
        // Without this slot later indices would shift: after an object and a date, the next object
        // must be number 2. The slot is complete at once, as a date has no children.
        m_objects.push_back({date, 0, true}); // classic encoders give dates a reference slot
        return date;
    }
    case 0x0F: {
        const quint32 length = m_in->readU32("XML document");
        m_in->require(length, "XML document");
        m_budget->addPayload(*m_in, length);
        Value xml = Value::xmlDocument(m_in->readUtf8(length, "XML document"));
        m_objects.push_back({xml, 0, true}); // as do XML documents
        return xml;
    }
    case 0x11: {
        // One AMF3 value; its tables persist for the rest of this context.
        if (!m_amf3)
            m_amf3.reset(new Amf3Reader(*m_in, m_budget.get()));
        // The current depth is passed on, so nesting keeps counting across the change of format.
        return m_amf3->readValue(depth, height);
    }
    case 0x04:
    case 0x0E:
        m_in->failAt(start, QStringLiteral("reserved AMF0 marker 0x%1").arg(marker, 2, 16, QLatin1Char('0')));
    case 0x09:
        // readProperties consumes the marker that closes a list, so one arriving here stands where
        // a value was due, such as after a named property or in a strict array.
        m_in->failAt(start, QStringLiteral("object-end marker outside an object"));
    default:
        m_in->failAt(start, QStringLiteral("unknown AMF0 marker 0x%1").arg(marker, 2, 16, QLatin1Char('0')));
    }
}

} // namespace platform::amf
