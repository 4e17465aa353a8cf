#pragma once

#include "platform/core/Timer.h"
#include "platform/media/MediaPacket.h"

#include <deque>
#include <functional>

namespace platform::media {

// Holds a played stream's packets for a short delay and lets them go at their timestamps' pace, so
// uneven arrival does not show as uneven pictures. The first packet fixes the relation between
// stream time and the clock; a jump in the timestamps (a new publication) or a packet more than
// kResyncMs late fixes it anew. Runs on the platform clock.
class JitterBuffer {
public:
    static constexpr int kResyncMs = 1000;
    // Packets held beyond this go out at once: a stalled clock must not grow the queue without bound.
    static constexpr qsizetype kMaxPackets = 600;

    explicit JitterBuffer(std::function<void(const MediaPacket&)> release);

    // ms; 0 lets packets through as they come.
    void setDelay(int ms) { m_delay = std::max(0, ms); }
    int delay() const { return m_delay; }

    void push(const MediaPacket& packet);
    void clear();
    qsizetype size() const { return qsizetype(m_queue.size()); }

private:
    struct Entry {
        qint64 due;
        MediaPacket packet;
    };
    void releaseDue();
    void schedule();

    std::function<void(const MediaPacket&)> m_release;
    std::deque<Entry> m_queue;
    Timer m_timer;
    int m_delay = 100;
    bool m_synced = false;
    qint64 m_base = 0; // clock time of stream time 0
    quint32 m_lastTimestamp = 0;
};

} // namespace platform::media
