#pragma once

#include "FlvTag.h"

#include <QFile>
#include <QString>
#include <optional>
#include <vector>

namespace platform::rtmp {

// A recorded FLV file opened for playback: one scan of the tag headers builds an index, so playback
// can start at any second (from the video key frame at or before it) and knows the duration. The body
// of a tag is read only when it is played. A truncated last tag is left out.
class FlvFile {
public:
    // An index larger than this many tags is refused rather than grown without bound.
    static constexpr qsizetype kMaxTags = 4'000'000;

    struct Entry {
        qint64 offset = 0; // of the tag header
        quint32 timestamp = 0;
        quint32 size = 0;
        quint8 type = 0;
        bool seekPoint = false;
    };

    bool open(const QString& path);
    void close();
    bool isOpen() const { return m_file.isOpen(); }
    const QString& errorString() const { return m_error; }

    bool hasVideo() const { return m_hasVideo; }
    bool hasAudio() const { return m_hasAudio; }
    // Timestamp of the last tag, in ms.
    quint32 duration() const { return m_duration; }
    qsizetype tagCount() const { return qsizetype(m_index.size()); }
    const std::vector<Entry>& index() const { return m_index; }

    // The first "onMetaData" script tag and the codec configurations (AVC / AAC sequence headers)
    // found before the first frame, which a player needs even when it starts in the middle.
    const std::optional<FlvTag>& metadata() const { return m_metadata; }
    const std::optional<FlvTag>& videoConfig() const { return m_videoConfig; }
    const std::optional<FlvTag>& audioConfig() const { return m_audioConfig; }

    // Moves the cursor to the last seek point at or before `ms` (the first one when there is none)
    // and returns its timestamp.
    quint32 seek(quint32 ms);
    // Reads the tag at the cursor and advances; nullopt at the end or on a read error.
    std::optional<FlvTag> next();
    bool atEnd() const { return m_cursor >= m_index.size(); }
    // Timestamp of the tag at the cursor (the duration at the end).
    quint32 cursorTimestamp() const { return atEnd() ? m_duration : m_index[m_cursor].timestamp; }

private:
    bool fail(const QString& message);
    std::optional<FlvTag> readAt(const Entry& e);

    QFile m_file;
    QString m_error;
    std::vector<Entry> m_index;
    size_t m_cursor = 0;
    quint32 m_duration = 0;
    bool m_hasVideo = false;
    bool m_hasAudio = false;
    std::optional<FlvTag> m_metadata;
    std::optional<FlvTag> m_videoConfig;
    std::optional<FlvTag> m_audioConfig;
};

} // namespace platform::rtmp
