#pragma once

#include "platform/amf/ByteReader.h"
#include "platform/amf/GraphOwnership.h"
#include "platform/amf/Limits.h"
#include "platform/amf/Value.h"

#include <QList>
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace platform::amf {

namespace detail {
struct DecodeBudget;
struct Slot;
struct ObjectNode;
} // namespace detail

// Decodes AMF3 values from one buffer. The reader is one context: its string, object and traits
// tables and its limits run across every value read until reset(). Throws DecodeError (a
// FormatError) on malformed input.
class Amf3Reader {
public:
    explicit Amf3Reader(QByteArray data, DecodeLimits limits = {});
    // Reads from a cursor owned by the caller (e.g. after an envelope header it parsed itself).
    explicit Amf3Reader(ByteReader& input, DecodeLimits limits = {});
    ~Amf3Reader();
    Amf3Reader(const Amf3Reader&) = delete;
    Amf3Reader& operator=(const Amf3Reader&) = delete;

    Value read();
    bool atEnd() const { return m_in->atEnd(); }
    qsizetype position() const { return m_in->position(); }
    ByteReader& input() { return *m_in; }
    void reset(); // fresh tables and limits: a new context

    // Standalone value: fresh tables, and the buffer must hold exactly one value.
    static Value decode(const QByteArray& bytes, DecodeLimits limits = {});
    // Every value in the buffer, in one context.
    static QList<Value> decodeAll(const QByteArray& bytes, DecodeLimits limits = {});

private:
    friend class Amf0Reader;
    Amf3Reader(ByteReader& input, detail::DecodeBudget* budget);

    // `expectedText`, when given, is shared if the value is an inline text that spells it.
    Value readValue(int depth, int& height, const QString* expectedText = nullptr);
    quint32 readU29(const char* what) {
        const quint8 first = m_in->readU8(what);
        return first & 0x80 ? readU29Tail(first, what) : first;
    }
    quint32 readU29Tail(quint8 first, const char* what);
    // A string, inline or by reference, as its entry in the string table (valid until the next
    // string is read). An inline string that spells one of `expected` is that string, shared (no
    // new text is made for it).
    const QString& readString(const char* what, std::span<const QString* const> expected = {});
    bool reference(quint32 header, int depth, qsizetype start, Value& out, int& height);
    qsizetype registerObject(const Value& v, bool complete);
    void complete(qsizetype index, int height);
    qsizetype checkedCount(quint32 count, qsizetype minBytesEach, const char* what);

    Value readObject(int depth, int& height, qsizetype start);
    void readDynamicMembers(detail::ObjectNode& node, size_t shapeSlot, int depth, int& childMax);
    Value readArray(int depth, int& height, qsizetype start);
    Value readText(quint8 marker, int depth, int& height, qsizetype start);
    Value readDate(int depth, int& height, qsizetype start);
    Value readBytes(int depth, int& height, qsizetype start);
    Value readNumberVector(quint8 marker, int depth, int& height, qsizetype start);
    Value readObjectVector(int depth, int& height, qsizetype start);
    Value readDictionary(int depth, int& height, qsizetype start);

    std::optional<ByteReader> m_own;
    ByteReader* m_in;
    std::unique_ptr<detail::DecodeBudget> m_ownBudget;
    detail::DecodeBudget* m_budget;
    std::vector<QString> m_strings;
    std::vector<std::shared_ptr<const Traits>> m_traits;
    // Per distinct traits (m_traitSlots maps the table's index to one): the dynamic member names of
    // recent objects, each list in order and all different, with the last such object's texts by
    // position (see readDynamicMembers).
    struct NameShape {
        std::vector<QString> names;
        std::vector<QString> texts; // empty where the value was no text
    };
    static constexpr size_t kShapesPerTraits = 4;
    std::vector<std::vector<std::shared_ptr<NameShape>>> m_shapes;
    std::vector<size_t> m_traitSlots;
    size_t m_nextShape = 0;
    // Traits spelled out lately, with their slot: writers that send no references repeat them.
    struct RecentTraits {
        std::shared_ptr<const Traits> traits;
        size_t slot = 0;
    };
    std::array<RecentTraits, 4> m_recentTraits;
    size_t m_nextRecent = 0;
    bool m_lastStringSpelled = false; // the last string read was inline, not a reference
    std::vector<detail::Slot> m_objects;
    detail::GraphOwnership m_ownership;
};

} // namespace platform::amf
