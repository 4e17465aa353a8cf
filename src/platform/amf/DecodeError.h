#pragma once

#include "platform/core/Error.h"

namespace platform::amf {

// Malformed AMF input: the message names what was wrong and the byte offset where it was found.
class DecodeError : public FormatError {
public:
    DecodeError(const QString& what, qsizetype offset)
        : FormatError(QStringLiteral("AMF decode error at byte %1: %2").arg(offset).arg(what)),
          m_offset(offset) {}

    qsizetype offset() const { return m_offset; }

private:
    qsizetype m_offset;
};

} // namespace platform::amf
