/*
 * Registers a listener that appends each status code and its info object, in order of arrival, to
 * two parallel lists the tests read directly.
 */
#pragma once

#include "platform/core/EventDispatcher.h"
#include "platform/rtmp/NetStatusEvent.h"

#include <QStringList>
#include <vector>

// Records the "netStatus" reports of a connection, stream or shared object.
struct StatusLog {
    QStringList codes;
    std::vector<platform::amf::Value> infos;

    // The listener captures this, so the log must stay where it was constructed while d can
    // report.
    explicit StatusLog(platform::EventDispatcher& d) {
        d.addEventListener(platform::rtmp::NetStatusEvent::NET_STATUS, platform::ListenerKey{this, "log"},
                           [this](platform::Event& e) {
                               auto& s = static_cast<platform::rtmp::NetStatusEvent&>(e);
                               codes.append(s.code());
                               infos.push_back(s.info);
                           });
    }
};
