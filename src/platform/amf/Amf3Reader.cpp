/*
 * Decodes AMF3 by recursive descent: readValue() reads a marker and passes the rest to the method
 * for that kind, which calls readValue() again for nested values. Kinds that can be referenced
 * first try reference() and otherwise enter themselves in m_objects, containers with nested values
 * doing so before their children. Depth is passed down as a parameter, and the height of what was
 * read comes back through an out parameter and is kept for later references. Strings, traits and
 * objects are numbered by their order in the stream, so each table must grow exactly when the
 * format says. The budget is charged along the way, before the data it accounts for is stored.
 */
#include "platform/amf/Amf3Reader.h"

#include "platform/amf/DecodeBudget.h"
#include "platform/amf/DecodeError.h"
#include "platform/amf/GraphOwnership.h"
#include "platform/amf/ValueNodes.h"

#include <algorithm>
#include <array>

namespace platform::amf {

using namespace detail;

namespace {

// Do not trust a declared count for more than this up front; real elements grow the list.
constexpr qsizetype kReserveCap = 4096;

// Externalizable classes whose custom body is a single AMF3 value, so they can be read without
// knowing the class.
bool isWrapperClass(const QString& name) {
    static const QStringList names = {
        QStringLiteral("flex.messaging.io.ArrayCollection"), QStringLiteral("flex.messaging.io.ArrayList"),
        QStringLiteral("flex.messaging.io.ObjectProxy"),     QStringLiteral("mx.collections.ArrayCollection"),
        QStringLiteral("mx.collections.ArrayList"),          QStringLiteral("mx.utils.ObjectProxy"),
    };
    // The match is exact, case included; other externalizable classes are refused in readObject().
    return names.contains(name);
}

} // namespace

Amf3Reader::Amf3Reader(QByteArray data, DecodeLimits limits)
    : m_own(std::in_place, std::move(data)), m_in(&*m_own), m_ownBudget(std::make_unique<DecodeBudget>()),
      m_budget(m_ownBudget.get()) {
    m_budget->limits = limits;
}

Amf3Reader::Amf3Reader(ByteReader& input, DecodeLimits limits)
    : m_in(&input), m_ownBudget(std::make_unique<DecodeBudget>()), m_budget(m_ownBudget.get()) {
    m_budget->limits = limits;
}

// With a borrowed budget m_ownBudget stays null, so reset() clears the tables but leaves the
// caller's budget alone.
Amf3Reader::Amf3Reader(ByteReader& input, DecodeBudget* budget) : m_in(&input), m_budget(budget) {}

// Defined here because the header only forward-declares DecodeBudget and Slot, and destroying the
// members needs the complete types.
Amf3Reader::~Amf3Reader() = default;

void Amf3Reader::reset() {
    m_strings.clear();
    m_traits.clear();
    // Slots kept in m_traitSlots and m_recentTraits are indexes into m_shapes, so the three must
    // be cleared together.
    m_shapes.clear();
    m_traitSlots.clear();
    m_recentTraits = {};
    m_nextRecent = 0;
    m_objects.clear();
    m_ownership.clear();
    if (m_ownBudget)
        m_ownBudget->reset();
}

Value Amf3Reader::read() {
    int height = 0;
    Value v = readValue(1, height);
    // Done once per top-level value, after its whole tree is read; nested values go through
    // readValue() and do not pass here.
    m_ownership.add(v, m_budget->ownershipInDoubt());
    return v;
}

Value Amf3Reader::decode(const QByteArray& bytes, DecodeLimits limits) {
    Amf3Reader r(bytes, limits);
    Value v = r.read();
    if (!r.atEnd())
        r.input().fail(QStringLiteral("%1 bytes left after the value").arg(r.input().remaining()));
    return v;
}

QList<Value> Amf3Reader::decodeAll(const QByteArray& bytes, DecodeLimits limits) {
    Amf3Reader r(bytes, limits);
    QList<Value> out;
    // Each read() takes at least the marker byte, so the loop moves on. An empty buffer gives an
    // empty list.
    while (!r.atEnd())
        out << r.read();
    return out;
}

// Follows a first byte whose top bit is set. Up to three bytes give 7 bits each, high bits first:
// 0x81 0x00 becomes (1 << 7) | 0 = 128.
quint32 Amf3Reader::readU29Tail(quint8 first, const char* what) {
    quint32 v = first & 0x7F;
    for (int i = 1; i < 3; ++i) {
        const quint8 b = m_in->readU8(what);
        if (!(b & 0x80))
            return (v << 7) | b;
        v = (v << 7) | (b & 0x7F);
    }
    // A fourth byte has no continuation bit and gives all 8 bits, 29 in total: four bytes of 0xFF
    // make 0x1FFFFFFF.
    return (v << 8) | m_in->readU8(what);
}

const QString& Amf3Reader::readString(const char* what, std::span<const QString* const> expected) {
    static const QString empty;
    const qsizetype start = m_in->position();
    const quint32 header = readU29(what);
    // A clear low bit means a reference: 0x02 is entry 1, while 0x07 is an inline string of three
    // bytes.
    if (!(header & 1)) {
        const quint32 index = header >> 1;
        if (index >= m_strings.size())
            m_in->failAt(start, QStringLiteral("%1: string reference %2 out of range (%3 strings so far)")
                                    .arg(QLatin1String(what))
                                    .arg(index)
                                    .arg(m_strings.size()));
        m_lastStringSpelled = false;
        return m_strings[index];
    }
    const qsizetype length = header >> 1;
    m_lastStringSpelled = length > 0;
    // The empty string gets no table entry; adding one would shift the number of every later
    // string.
    if (length == 0)
        return empty;
    m_in->require(length, what);
    // Charged only once the bytes are known to be there, and before any text is made from them.
    m_budget->addPayload(*m_in, length);
    for (const QString* text : expected)
        if (m_in->nextIsAscii(length, *text)) {
            m_in->skip(length, what);
            // A shared text still takes its own table entry, since the stream numbers each inline
            // string that is not empty, repeats included.
            m_strings.push_back(*text);
            return m_strings.back();
        }
    m_strings.push_back(m_in->readUtf8(length, what));
    return m_strings.back();
}

bool Amf3Reader::reference(quint32 header, int depth, qsizetype start, Value& out, int& height) {
    if (header & 1)
        return false;
    const quint32 index = header >> 1;
    if (index >= m_objects.size())
        m_in->failAt(start, QStringLiteral("object reference %1 out of range (%2 objects so far)")
                                .arg(index)
                                .arg(m_objects.size()));
    const Slot& slot = m_objects[index];
    if (!slot.complete) {
        // A back reference into a container still being read: held weakly so the graph can be freed.
        out = slot.value.weakened();
        m_budget->weakEdges = true;
        // The height of an open container is not known yet. Zero lets this edge add nothing to its
        // parent's height.
        height = 0;
        return true;
    }
    // A finished subtree may be hung deeper than where it was first read, so the check gets both
    // the new depth and the stored height and need not walk the subtree again.
    m_budget->checkReference(*m_in, depth, slot.height);
    out = slot.value;
    height = slot.height;
    return true;
}

qsizetype Amf3Reader::registerObject(const Value& v, bool complete) {
    // The guess is one slot per 16 bytes left, at most 65536: 1600 bytes reserve 100 slots.
    if (m_objects.empty()) // one growth step for most messages, and never much more than they hold
        m_objects.reserve(size_t(std::min<qsizetype>(m_in->remaining() / 16, 65536)));
    m_objects.push_back({v, 0, complete});
    // Callers keep an index, not a pointer, because reading children can grow m_objects and move
    // its slots.
    return qsizetype(m_objects.size()) - 1;
}

void Amf3Reader::complete(qsizetype index, int height) {
    // From here on a reference yields the value itself and no longer a weakened one.
    m_objects[size_t(index)].complete = true;
    m_objects[size_t(index)].height = height;
}

qsizetype Amf3Reader::checkedCount(quint32 count, qsizetype minBytesEach, const char* what) {
    // Multiplied in 64 bits, since a 28-bit count times 8 can pass the 32-bit signed range. For
    // 1000 doubles at least 8000 bytes must be left.
    if (qint64(count) * minBytesEach > m_in->remaining())
        m_in->fail(QStringLiteral("%1 declares %2 entries but only %3 bytes are left")
                       .arg(QLatin1String(what))
                       .arg(count)
                       .arg(m_in->remaining()));
    return qsizetype(count);
}

Value Amf3Reader::readValue(int depth, int& height, const QString* expectedText) {
    // Scalars, dates, texts and byte arrays leave this at 0; containers overwrite it.
    height = 0;
    const qsizetype start = m_in->position();
    m_budget->addElements(*m_in);
    const quint8 marker = m_in->readU8("AMF3 value marker");
    switch (marker) {
    case 0x00:
        return {};
    case 0x01:
        return nullptr;
    case 0x02:
        return false;
    case 0x03:
        return true;
    case 0x04: {
        const quint32 v = readU29("integer");
        // Bit 28 is the sign of the 29-bit integer: 0x0FFFFFFF stays 268435455, 0x10000000 becomes
        // -268435456 and 0x1FFFFFFF becomes -1.
        return v >= 0x10000000 ? qint64(v) - 0x20000000 : qint64(v);
    }
    case 0x05:
        return m_in->readDouble("double");
    case 0x06:
        return expectedText ? readString("string", std::span<const QString* const>(&expectedText, 1))
                            : readString("string");
    case 0x07:
    case 0x0B:
        return readText(marker, depth, height, start);
    case 0x08:
        return readDate(depth, height, start);
    case 0x09:
        return readArray(depth, height, start);
    case 0x0A:
        return readObject(depth, height, start);
    case 0x0C:
        return readBytes(depth, height, start);
    case 0x0D:
    case 0x0E:
    case 0x0F:
        return readNumberVector(marker, depth, height, start);
    case 0x10:
        return readObjectVector(depth, height, start);
    case 0x11:
        return readDictionary(depth, height, start);
    default:
        m_in->failAt(start, QStringLiteral("unknown AMF3 marker 0x%1").arg(marker, 2, 16, QLatin1Char('0')));
    }
}

Value Amf3Reader::readObject(int depth, int& height, qsizetype start) {
    const quint32 header = readU29("object header");
    Value out;
    if (reference(header, depth, start, out, height))
        return out;
    // Comes after the reference test, so a reference does not open a level of its own.
    m_budget->enter(*m_in, depth);

    std::shared_ptr<const Traits> traits;
    size_t shapeSlot = 0;
    // Bit 1 tells inline traits from a reference to them: 0x05 is an inline object using traits 1.
    if (!(header & 2)) {
        const quint32 index = header >> 2;
        if (index >= m_traits.size())
            m_in->failAt(start, QStringLiteral("traits reference %1 out of range (%2 traits so far)")
                                    .arg(index)
                                    .arg(m_traits.size()));
        traits = m_traits[index];
        shapeSlot = m_traitSlots[index];
    } else {
        // Writers that send no references spell the same traits out for every object: their names
        // are shared with the recent traits that spell them, and equal traits are one.
        std::array<const QString*, std::tuple_size_v<decltype(m_recentTraits)>> expected{};
        size_t expectedCount = 0;
        // Each call refills the one array, so a returned span holds only until the next call. A
        // recent class with fewer members than the asked position offers no name.
        const auto expectedNames = [&](auto nameOf) {
            expectedCount = 0;
            for (const RecentTraits& recent : m_recentTraits)
                if (recent.traits)
                    if (const QString* name = nameOf(*recent.traits))
                        expected[expectedCount++] = name;
            return std::span<const QString* const>(expected.data(), expectedCount);
        };
        const auto className = [](const Traits& r) { return &r.className; };
        auto t = std::make_shared<Traits>();
        if (header & 4) {
            t->className = readString("class name", expectedNames(className));
            t->dynamic = false;
            t->externalizable = true;
        } else {
            // Bit 3 marks a dynamic class and the bits above hold the sealed count: 0x0B is
            // dynamic with no sealed members, 0x13 is not dynamic and has one.
            t->dynamic = header & 8;
            const quint32 count = header >> 4;
            t->className = readString("class name", expectedNames(className));
            // A name takes at least one byte, which bounds the count; the reserve is capped
            // further and the list grows as names arrive.
            t->sealedNames.reserve(std::min(checkedCount(count, 1, "traits"), kReserveCap));
            for (quint32 i = 0; i < count; ++i)
                t->sealedNames.append(readString("sealed member name", expectedNames([i](const Traits& r) {
                                                     return i < quint32(r.sealedNames.size())
                                                                ? &r.sealedNames[i]
                                                                : nullptr;
                                                 })));
        }
        // Traits that compare equal share one Traits object and one shape slot, so the names
        // learnt from earlier objects serve this one too.
        const auto same = std::find_if(m_recentTraits.begin(), m_recentTraits.end(),
                                       [&](const RecentTraits& r) { return r.traits && *r.traits == *t; });
        if (same != m_recentTraits.end()) {
            traits = same->traits;
            shapeSlot = same->slot;
        } else {
            traits = std::move(t);
            shapeSlot = m_shapes.size();
            m_shapes.emplace_back();
            // The four places are refilled in turn: a fifth different set of traits replaces the
            // first.
            m_recentTraits[m_nextRecent++ % m_recentTraits.size()] = {traits, shapeSlot};
        }
        // Repeated traits still get a new number, as references count each inline spelling. The
        // two lists grow together so that one index fits both.
        m_traits.push_back(traits);
        m_traitSlots.push_back(shapeSlot);
    }

    auto node = std::make_shared<ObjectNode>();
    node->traits = std::move(traits);
    // Taken from the node because the local pointer was moved from just above.
    const Traits& t = *node->traits;
    const Value object = Value::fromNode(Type::Object, node);
    // Registered before its members, so that it is numbered ahead of them and a member can refer
    // back to it.
    const qsizetype index = registerObject(object, false);
    int childMax = 0, h = 0;

    if (t.externalizable) {
        if (!isWrapperClass(t.className))
            m_in->failAt(start, QStringLiteral("externalizable class '%1' cannot be read: its body format is "
                                               "known only to that class")
                                    .arg(t.className));
        // The cursor is noted before the nested read, so that the exact bytes of the body can be
        // kept beside the decoded value.
        const qsizetype bodyStart = m_in->position();
        ExternalPart& part = node->makeExternal();
        part.body = readValue(depth + 1, h);
        part.external = m_in->data().mid(bodyStart, m_in->position() - bodyStart);
        childMax = h;
    } else {
        const qsizetype count = t.sealedNames.size();
        // Needed again for traits taken by reference: their count was checked where they were
        // spelled out, and fewer bytes may be left now.
        checkedCount(quint32(count), 1, "sealed members");
        node->sealed.reserve(size_t(std::min(count, kReserveCap)));
        for (qsizetype i = 0; i < count; ++i) {
            node->sealed.push_back(readValue(depth + 1, h));
            childMax = std::max(childMax, h);
        }
        if (t.dynamic)
            readDynamicMembers(*node, shapeSlot, depth, childMax);
    }
    // One above the tallest child: an object holding only numbers has height 1, and one holding
    // that object has 2.
    height = childMax + 1;
    complete(index, height);
    return object;
}

namespace {

// Compares the buffer address and the size, not the text, so the cost does not grow with length.
// Equal texts in separate buffers count as different, which only costs the faster path.
bool sameString(const QString& a, const QString& b) {
    return a.constData() == b.constData() && a.size() == b.size();
}

} // namespace

// childMax arrives holding the tallest sealed member and is raised here, so the caller's height
// covers both kinds.
void Amf3Reader::readDynamicMembers(ObjectNode& node, size_t shapeSlot, int depth, int& childMax) {
    // Objects of one class tend to carry the same names in the same order, each sent as a reference
    // to one string of the table, or spelled out again by writers that send no references (a name
    // that spells the expected one is then shared with it). While every name so far is the same
    // string as a remembered shape's at its position, the name cannot repeat an earlier one (a
    // shape's names differ), so it is appended without searching. Such writers also repeat texts
    // (a table's name in every record): one that spells the last object's at its place is shared.
    std::shared_ptr<NameShape> shape;
    // Once a name departs from the shape this stays false for the rest of the object.
    bool asShape = true;
    int h = 0;
    std::array<const QString*, kShapesPerTraits> expected{};
    for (;;) {
        const size_t at = size_t(node.dynamic.size());
        size_t expectedCount = 0;
        // The first name selects the shape, so the first names of the remembered shapes are
        // offered; later positions offer just the one name due there.
        if (at == 0) {
            for (const auto& known : m_shapes[shapeSlot])
                expected[expectedCount++] = &known->names.front();
        } else if (asShape && shape && at < shape->names.size()) {
            expected[expectedCount++] = &shape->names[at];
        }
        // Refers into the string table, which nested reads may move, so it is not used once the
        // value is being read.
        const QString& name = readString("dynamic member name",
                                         std::span<const QString* const>(expected.data(), expectedCount));
        if (name.isEmpty())
            break;
        if (at == 0) {
            for (const auto& known : m_shapes[shapeSlot])
                if (sameString(known->names.front(), name)) {
                    shape = known;
                    node.dynamic.reserve(qsizetype(shape->names.size()));
                    break;
                }
        }
        // With a shape a, b, c and an object a, b, d, the first two are appended unsearched and d
        // goes through place(). A name beyond the shape's end does the same.
        asShape = asShape && shape && at < shape->names.size() && sameString(shape->names[at], name);
        bool replaced = false;
        // The slot is taken before the value is read: nothing else changes this node meanwhile.
        Value& slot = asShape ? node.dynamic.appendNew(name) : node.dynamic.place(name, &replaced);
        if (replaced)
            m_budget->replacedMembers = true;
        // Only writers that spell names out repeat texts, so only their objects follow them. The
        // shape is held here and its texts keep their size: the pointer stays good while the value
        // (maybe an object of the same shape) is read.
        QString* lastText = asShape && m_lastStringSpelled ? &shape->texts[at] : nullptr;
        slot = readValue(depth + 1, h, lastText && !lastText->isEmpty() ? lastText : nullptr);
        // Remembers this object's text for the next one; a value that is no string clears it, and
        // an empty text is not offered.
        if (lastText)
            *lastText = slot.isString() ? slot.toString() : QString();
        childMax = std::max(childMax, h);
    }
    const qsizetype count = node.dynamic.size();
    // The shape was followed to its end, so there is nothing new to learn and the reserved room
    // fits exactly.
    if (asShape && shape && size_t(count) == shape->names.size())
        return;
    // Room taken for a shape the object did not follow is given back, so that what a hostile
    // stream makes us hold stays in proportion to what it sends.
    node.dynamic.shrinkToFit();
    // An empty object has no first name to be found by, and a list above 4096 names is not worth
    // holding between objects.
    if (count == 0 || count > kReserveCap)
        return;
    auto names = std::make_shared<NameShape>();
    names->names.reserve(size_t(count));
    names->texts.reserve(size_t(count));
    for (const auto& [name, value] : node.dynamic.items()) {
        names->names.push_back(name);
        names->texts.push_back(value.isString() ? value.toString() : QString());
    }
    auto& shapes = m_shapes[shapeSlot];
    for (auto& known : shapes)
        if (sameString(known->names.front(), names->names.front())) {
            // An outer object still being read may be following the old shape; its own shared
            // pointer keeps that alive. An object a, b after a shape a, b, c also ends up here,
            // and the shorter list takes over.
            known = std::move(names);
            return;
        }
    // Up to four shapes per slot, then they are replaced in turn by a counter that all slots
    // share.
    if (shapes.size() < kShapesPerTraits)
        shapes.push_back(std::move(names));
    else
        shapes[m_nextShape++ % kShapesPerTraits] = std::move(names);
}

Value Amf3Reader::readArray(int depth, int& height, qsizetype start) {
    const quint32 header = readU29("array header");
    Value out;
    if (reference(header, depth, start, out, height))
        return out;
    m_budget->enter(*m_in, depth);
    auto node = std::make_shared<ArrayNode>();
    const Value array = Value::fromNode(Type::Array, node);
    const qsizetype index = registerObject(array, false);
    int childMax = 0, h = 0;
    // Named members come first and end at an empty key, although the header already gave the dense
    // count. The bytes 05 01 04 01 04 02 after the marker are two dense elements, 1 and 2.
    for (;;) {
        const QString& key = readString("array key");
        if (key.isEmpty())
            break;
        bool replaced = false;
        Value& slot = node->assoc.place(key, &replaced);
        if (replaced)
            m_budget->replacedMembers = true;
        slot = readValue(depth + 1, h);
        childMax = std::max(childMax, h);
    }
    // Checked after the named part, when the bytes that part used no longer count as room for
    // dense elements.
    const qsizetype count = checkedCount(header >> 1, 1, "array");
    node->dense.reserve(size_t(std::min(count, kReserveCap)));
    for (qsizetype i = 0; i < count; ++i) {
        node->dense.push_back(readValue(depth + 1, h));
        childMax = std::max(childMax, h);
    }
    height = childMax + 1;
    complete(index, height);
    return array;
}

Value Amf3Reader::readText(quint8 marker, int depth, int& height, qsizetype start) {
    const char* what = marker == 0x07 ? "XML document" : "XML";
    const quint32 header = readU29(what);
    Value out;
    if (reference(header, depth, start, out, height))
        return out;
    // Unlike a plain string, an empty text is registered too: it takes a number in the object
    // table, not in the string table.
    const qsizetype length = header >> 1;
    m_in->require(length, what);
    m_budget->addPayload(*m_in, length);
    QString text = m_in->readUtf8(length, what);
    out = marker == 0x07 ? Value::xmlDocument(std::move(text)) : Value::xml(std::move(text));
    // Nothing inside can refer back to it, so it enters the table already complete, with height 0.
    registerObject(out, true);
    return out;
}

Value Amf3Reader::readDate(int depth, int& height, qsizetype start) {
    const quint32 header = readU29("date header");
    Value out;
    if (reference(header, depth, start, out, height))
        return out;
    out = Value::date(m_in->readDouble("date"));
    // Numbered like the other objects, so a later reference to this date finds it.
    registerObject(out, true);
    return out;
}

Value Amf3Reader::readBytes(int depth, int& height, qsizetype start) {
    const quint32 header = readU29("byte array header");
    Value out;
    if (reference(header, depth, start, out, height))
        return out;
    const qsizetype length = header >> 1;
    m_in->require(length, "byte array");
    // Both the bound and the budget are settled before the bytes are copied out.
    m_budget->addPayload(*m_in, length);
    out = Value::byteArray(m_in->readBytes(length, "byte array"));
    registerObject(out, true);
    return out;
}

Value Amf3Reader::readNumberVector(quint8 marker, int depth, int& height, qsizetype start) {
    const quint32 header = readU29("vector header");
    Value out;
    if (reference(header, depth, start, out, height))
        return out;
    m_budget->enter(*m_in, depth);
    const bool fixed = m_in->readU8("vector fixed flag") != 0;
    const qsizetype each = marker == 0x0F ? 8 : 4;
    // Elements have a fixed size, so this proves their bytes are present and the full count can be
    // reserved below. A header of 0x07 with doubles means 3 elements and 24 bytes.
    const qsizetype count = checkedCount(header >> 1, each, "vector");
    // The elements bypass readValue(), which would have charged them one by one, so they are
    // charged together here.
    m_budget->addElements(*m_in, count);
    m_budget->addPayload(*m_in, count * each);
    auto node = std::make_shared<VectorNode>();
    node->kind = marker == 0x0D ? VectorKind::Int : marker == 0x0E ? VectorKind::UInt : VectorKind::Double;
    node->fixed = fixed;
    node->items.reserve(size_t(count));
    for (qsizetype i = 0; i < count; ++i) {
        if (node->kind == VectorKind::Int)
            node->items.emplace_back(m_in->readS32("vector element"));
        else if (node->kind == VectorKind::UInt)
            node->items.emplace_back(m_in->readU32("vector element"));
        else
            node->items.emplace_back(m_in->readDouble("vector element"));
    }
    out = Value::fromNode(Type::Vector, std::move(node));
    // Numbers cannot refer back to the vector, so it can be registered once filled.
    registerObject(out, true);
    height = 1;
    // registerObject() stored height 0, but the vector entered a level above, so a later reference
    // must count it as 1.
    m_objects.back().height = 1;
    return out;
}

Value Amf3Reader::readObjectVector(int depth, int& height, qsizetype start) {
    const quint32 header = readU29("vector header");
    Value out;
    if (reference(header, depth, start, out, height))
        return out;
    m_budget->enter(*m_in, depth);
    auto node = std::make_shared<VectorNode>();
    node->kind = VectorKind::Object;
    node->fixed = m_in->readU8("vector fixed flag") != 0;
    node->typeName = readString("vector type name");
    const Value vector = Value::fromNode(Type::Vector, node);
    // Registered after the flag and type name but before the items, which may refer back to the
    // vector.
    const qsizetype index = registerObject(vector, false);
    const qsizetype count = checkedCount(header >> 1, 1, "vector");
    node->items.reserve(size_t(std::min(count, kReserveCap)));
    int childMax = 0, h = 0;
    for (qsizetype i = 0; i < count; ++i) {
        node->items.push_back(readValue(depth + 1, h));
        childMax = std::max(childMax, h);
    }
    height = childMax + 1;
    complete(index, height);
    return vector;
}

Value Amf3Reader::readDictionary(int depth, int& height, qsizetype start) {
    const quint32 header = readU29("dictionary header");
    Value out;
    if (reference(header, depth, start, out, height))
        return out;
    m_budget->enter(*m_in, depth);
    auto node = std::make_shared<DictionaryNode>();
    node->weakKeys = m_in->readU8("dictionary weak-keys flag") != 0;
    const Value dictionary = Value::fromNode(Type::Dictionary, node);
    const qsizetype index = registerObject(dictionary, false);
    // An entry is a key and a value with at least a marker byte each, hence two bytes.
    const qsizetype count = checkedCount(header >> 1, 2, "dictionary");
    node->entries.reserve(size_t(std::min(count, kReserveCap)));
    int childMax = 0, h = 0;
    for (qsizetype i = 0; i < count; ++i) {
        Value key = readValue(depth + 1, h);
        childMax = std::max(childMax, h);
        Value v = readValue(depth + 1, h);
        childMax = std::max(childMax, h);
        // Entries keep stream order and keys are not compared, so a repeated key stays as a second
        // entry.
        node->entries.emplace_back(std::move(key), std::move(v));
    }
    height = childMax + 1;
    complete(index, height);
    return dictionary;
}

} // namespace platform::amf
