/*
 * Carries a request to show an asset, using one class for three kinds and leaving the type string
 * to tell which field holds the target.
 */
#pragma once

#include "platform/core/Event.h"

namespace services::events {

// The presenter shows a video, a file or a web page to the room.
class LoadAssetEvent : public platform::Event {
public:
    static inline const QString LOAD_VIDEO = QStringLiteral("loadVideo");
    static inline const QString LOAD_FILE = QStringLiteral("loadFile");
    static inline const QString LOAD_WEBPAGE = QStringLiteral("loadWebPage");

    // Arguments are positional: a web page event passes {} for the stream and the file before its
    // address, and fields left out stay empty.
    explicit LoadAssetEvent(QString type, QString videoStream = {}, QString fileName = {},
                            QString webPageUrl = {}, double playPosition = 0, bool bubbles = false,
                            bool cancelable = false)
        : platform::Event(std::move(type), bubbles, cancelable), VideoStream(std::move(videoStream)),
          FileName(std::move(fileName)), WebPageUrl(std::move(webPageUrl)), PlayPosition(playPosition) {}

    QString VideoStream;
    QString FileName;
    QString WebPageUrl;
    double PlayPosition;
};

} // namespace services::events
