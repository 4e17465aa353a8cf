#pragma once

#include "FlvTag.h"

#include <QFile>
#include <QString>

namespace platform::rtmp {

// Writes an FLV file tag by tag, as a recording publisher's stream arrives.
class FlvWriter {
public:
    enum class Mode { Overwrite, Append };

    ~FlvWriter() { close(); }

    // Append continues an existing file: new tags are shifted to follow its last timestamp, so the
    // recording plays on without jumping back. A missing or unreadable file is started afresh.
    bool open(const QString& path, Mode mode);
    bool write(const FlvTag& tag);
    void close();
    bool isOpen() const { return m_file.isOpen(); }
    const QString& errorString() const { return m_error; }
    // The shift added to incoming timestamps (non-zero only when appending).
    quint32 timestampOffset() const { return m_offset; }

private:
    QFile m_file;
    QString m_error;
    quint32 m_offset = 0;
};

} // namespace platform::rtmp
