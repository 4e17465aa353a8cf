/*
 * Keeps listeners as shared entries in registration order and calls the matching ones
 * synchronously. Removal both erases an entry from the list and sets its flag, because a dispatch
 * in progress works on its own snapshot and can learn of the removal only from the flag.
 * listenOnce() builds on this by registering two listeners under one key and removing both when
 * either is called.
 */
#include "EventDispatcher.h"

#include <QVarLengthArray>

#include <algorithm>
#include <atomic>

namespace platform {

// A listener may destroy the dispatcher during a dispatch. The snapshot still holds the entries,
// and the flag stops the remaining ones from being called.
EventDispatcher::~EventDispatcher() {
    for (auto& e : m_entries)
        e->removed = true;
}

// For a repeated type and key the first listener stays and the new one is dropped, even if its
// function differs.
void EventDispatcher::addEventListener(const QString& type, ListenerKey key, Listener listener) {
    for (const auto& e : m_entries)
        if (!e->removed && e->type == type && e->key == key)
            return;
    m_entries.push_back(std::make_shared<Entry>(Entry{type, std::move(key), std::move(listener)}));
}

void EventDispatcher::removeEventListener(const QString& type, const ListenerKey& key) {
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [&](const auto& e) { return e->type == type && e->key == key; });
    if (it == m_entries.end())
        return;
    (*it)->removed = true;
    m_entries.erase(it);
}

void EventDispatcher::removeListenersOf(const void* owner) {
    std::erase_if(m_entries, [&](const auto& e) {
        if (e->key.owner != owner)
            return false;
        e->removed = true;
        return true;
    });
}

bool EventDispatcher::hasListenerOf(const QString& type) const {
    // Asked before most changes are reported, so it stops at the first match.
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const auto& e) { return e->type == type; });
}

int EventDispatcher::listenerCount(const QString& type) const {
    return int(
        std::count_if(m_entries.begin(), m_entries.end(), [&](const auto& e) { return e->type == type; }));
}

bool EventDispatcher::dispatchEvent(Event& event) {
    // A snapshot, so listeners added meanwhile wait for the next dispatch; entries stay alive through
    // the shared pointers even if removed (and the flag skips them). Most types have a listener or
    // two, so the snapshot is kept off the heap.
    QVarLengthArray<std::shared_ptr<Entry>, 4> snapshot;
    for (const auto& e : m_entries)
        if (e->type == event.type)
            snapshot.push_back(e);
    event.target = this;
    for (const auto& e : snapshot)
        if (!e->removed)
            e->listener(event);
    return !event.isDefaultPrevented();
}

std::function<void()> listenOnce(EventDispatcher& dispatcher, const QString& answerType, Listener onAnswer,
                                 const QString& faultType, Listener onFault) {
    static std::atomic<quint64> counter{0};
    struct State {
        bool done = false;
    };
    auto state = std::make_shared<State>();
    // The counter keeps keys distinct even when a later State is allocated at an address used
    // before.
    const ListenerKey key{state.get(), QByteArray::number(++counter)};
    EventDispatcher* d = &dispatcher;
    // The returned function holds a plain pointer to the dispatcher, so while the pair is still
    // pending it must be called only during the dispatcher's lifetime. Once done is set, it
    // returns without touching that pointer.
    auto removeBoth = [d, key, answerType, faultType, state]() {
        if (state->done)
            return;
        state->done = true;
        d->removeEventListener(answerType, key);
        if (!faultType.isEmpty())
            d->removeEventListener(faultType, key);
    };
    // Both listeners go before the handler runs, so a handler that dispatches either event again
    // is not called a second time.
    dispatcher.addEventListener(answerType, key, [removeBoth, onAnswer](Event& e) {
        removeBoth();
        if (onAnswer)
            onAnswer(e);
    });
    if (!faultType.isEmpty())
        dispatcher.addEventListener(faultType, key, [removeBoth, onFault](Event& e) {
            removeBoth();
            if (onFault)
                onFault(e);
        });
    return removeBoth;
}

} // namespace platform
