#pragma once

#include "FlvTag.h"

#include <QString>
#include <deque>
#include <optional>

namespace platform::rtmp {

// Push parser for an FLV byte stream: feed whatever bytes arrive, take the complete tags out. A
// malformed stream puts the reader in the error state with a message; nothing is thrown.
class FlvReader {
public:
    // Largest tag body accepted; a bigger size field is a format error rather than a 16 MB buffer.
    static constexpr quint32 kDefaultMaxTagSize = flv::kMaxTagDataSize;

    explicit FlvReader(quint32 maxTagSize = kDefaultMaxTagSize) : m_maxTagSize(maxTagSize) {}

    // Returns false once the stream is known to be malformed.
    bool feed(const QByteArray& bytes);
    std::optional<FlvTag> takeTag();
    bool hasTag() const { return !m_tags.empty(); }

    bool headerSeen() const { return m_state > State::Header; }
    bool hasAudio() const { return m_hasAudio; }
    bool hasVideo() const { return m_hasVideo; }
    bool hasError() const { return m_state == State::Failed; }
    const QString& errorString() const { return m_error; }
    // Bytes of a started but incomplete tag (a truncated file ends with some).
    qsizetype pendingBytes() const { return m_buffer.size() - m_pos; }

private:
    enum class State { Header, SkipHeader, PreviousSize, TagHeader, TagData, Failed };
    bool fail(const QString& message);
    qsizetype available() const { return m_buffer.size() - m_pos; }

    quint32 m_maxTagSize;
    State m_state = State::Header;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    quint32 m_skip = 0;
    FlvTag m_current;
    quint32 m_currentSize = 0;
    bool m_hasAudio = false;
    bool m_hasVideo = false;
    QString m_error;
    std::deque<FlvTag> m_tags;
};

} // namespace platform::rtmp
