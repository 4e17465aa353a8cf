#pragma once

#include "platform/amf/ByteReader.h"
#include "platform/amf/GraphOwnership.h"
#include "platform/amf/Limits.h"
#include "platform/amf/Value.h"

#include <QHash>
#include <QList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::amf {

class Amf3Reader;
namespace detail {
struct DecodeBudget;
struct Slot;
} // namespace detail

// Decodes AMF0 values from one buffer. The reader is one context: its reference table, the AMF3
// tables of values introduced by the switch marker (0x11), and its limits run across every value
// read until reset(). So use one reader (or reset()) per RTMP message, per remoting header and per
// remoting message body. Numbers decode as Double. Throws DecodeError (a FormatError).
class Amf0Reader {
public:
    explicit Amf0Reader(QByteArray data, DecodeLimits limits = {});
    explicit Amf0Reader(ByteReader& input, DecodeLimits limits = {});
    ~Amf0Reader();
    Amf0Reader(const Amf0Reader&) = delete;
    Amf0Reader& operator=(const Amf0Reader&) = delete;

    Value read();
    bool atEnd() const { return m_in->atEnd(); }
    qsizetype position() const { return m_in->position(); }
    ByteReader& input() { return *m_in; }
    void reset(); // fresh AMF0 and AMF3 tables and limits: a new context

    // Standalone value: the buffer must hold exactly one value.
    static Value decode(const QByteArray& bytes, DecodeLimits limits = {});
    // Every value in the buffer, in one context (an RTMP command or data message).
    static QList<Value> decodeAll(const QByteArray& bytes, DecodeLimits limits = {});

private:
    Value readValue(int depth, int& height);
    Value readReference(int depth, int& height, qsizetype start);
    void readProperties(int depth, int& childMax,
                        const std::function<void(const QString&, const Value&)>& add);
    std::shared_ptr<const Traits> typedTraits(const QString& className);

    std::optional<ByteReader> m_own;
    ByteReader* m_in;
    std::unique_ptr<detail::DecodeBudget> m_budget;
    std::vector<detail::Slot> m_objects;
    detail::GraphOwnership m_ownership;
    std::unique_ptr<Amf3Reader> m_amf3;
    QHash<QString, std::shared_ptr<const Traits>> m_traitsByClass;
};

} // namespace platform::amf
