/*
 * Queues packets by the clock time at which each is due. push() turns a timestamp into a due time
 * through m_base and files the packet. Both push() and the timer then run releaseDue() and
 * schedule(), which arms the timer for the new front.
 */
#include "platform/media/JitterBuffer.h"

#include <algorithm>

namespace platform::media {

JitterBuffer::JitterBuffer(std::function<void(const MediaPacket&)> release)
    : m_release(std::move(release)), m_timer(0, true) {
    m_timer.onTimeout([this] {
        releaseDue();
        schedule();
    });
}

void JitterBuffer::clear() {
    m_queue.clear();
    m_timer.stop();
    m_synced = false;
}

void JitterBuffer::push(const MediaPacket& packet) {
    // If the delay is set to 0 while packets still wait, new ones join the queue instead of
    // overtaking them.
    if (m_delay == 0 && m_queue.empty()) {
        m_release(packet);
        return;
    }
    const qint64 now = Clock::instance().elapsed();
    const qint64 ts = packet.timestamp;
    const bool jumpedBack = m_synced && ts + kResyncMs < qint64(m_lastTimestamp);
    const qint64 due = m_base + ts;
    if (!m_synced || jumpedBack || due > now + m_delay + kResyncMs || due < now - kResyncMs) {
        // With now 5000, delay 100 and ts 200 the base becomes 4900: this packet is due at 5100,
        // one stamped 240 at 5140.
        m_base = now + m_delay - ts;
        m_synced = true;
    }
    m_lastTimestamp = packet.timestamp;
    Entry e{m_base + ts, packet};
    // Audio and video interleave with slightly unordered times; keep the queue in due order.
    auto at = std::upper_bound(m_queue.begin(), m_queue.end(), e.due,
                               [](qint64 d, const Entry& x) { return d < x.due; });
    m_queue.insert(at, std::move(e));
    while (qsizetype(m_queue.size()) > kMaxPackets) {
        MediaPacket p = std::move(m_queue.front().packet);
        m_queue.pop_front();
        m_release(p);
    }
    releaseDue();
    schedule();
}

void JitterBuffer::releaseDue() {
    const qint64 now = Clock::instance().elapsed();
    // The callback may change the queue, so each packet is taken out before its call and the front
    // is looked at afresh every round.
    while (!m_queue.empty() && m_queue.front().due <= now) {
        MediaPacket p = std::move(m_queue.front().packet);
        m_queue.pop_front();
        m_release(p); // may clear() or push()
    }
}

void JitterBuffer::schedule() {
    if (m_queue.empty()) {
        m_timer.stop();
        return;
    }
    const qint64 wait = std::max<qint64>(0, m_queue.front().due - Clock::instance().elapsed());
    m_timer.start(int(std::min<qint64>(wait, kResyncMs * 10)));
}

} // namespace platform::media
