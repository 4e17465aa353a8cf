#pragma once

#include "Event.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

using Listener = std::function<void(Event&)>;

// Identity of a listener: who registered it and which of its handlers it is. Registering the same
// (type, owner, tag) twice has no effect, which is what lets a screen register at every activation
// and still receive each event once.
struct ListenerKey {
    const void* owner = nullptr;
    QByteArray tag;
    bool operator==(const ListenerKey&) const = default;
};

template <class C, class M> ListenerKey listenerKey(const C* owner, M method) {
    return {owner, QByteArray(reinterpret_cast<const char*>(&method), sizeof(method))};
}

// Synchronous event dispatch. Listeners run in registration order; one added during a dispatch does
// not receive that dispatch; one removed during a dispatch is not called any more. An error thrown by
// a listener stops the dispatch and reaches the dispatcher's caller.
class EventDispatcher {
public:
    EventDispatcher() = default;
    virtual ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListener(const QString& type, ListenerKey key, Listener listener);
    void removeEventListener(const QString& type, const ListenerKey& key);

    // Member-function listeners: keyed by the object and the method.
    template <class C, class E> void addEventListener(const QString& type, C* owner, void (C::*method)(E&)) {
        addEventListener(type, listenerKey(owner, method),
                         [owner, method](Event& e) { (owner->*method)(static_cast<E&>(e)); });
    }
    template <class C, class E>
    void removeEventListener(const QString& type, C* owner, void (C::*method)(E&)) {
        removeEventListener(type, listenerKey(owner, method));
    }

    // Drops every listener that `owner` registered, for owners that go away.
    void removeListenersOf(const void* owner);
    // Inline for the common case of no listener at all: rows ask before every change they make.
    bool hasEventListener(const QString& type) const { return !m_entries.empty() && hasListenerOf(type); }
    int listenerCount(const QString& type) const;

    // Dispatches to the listeners of event.type; returns false when a listener prevented the default.
    bool dispatchEvent(Event& event);

private:
    bool hasListenerOf(const QString& type) const;

    struct Entry {
        QString type;
        ListenerKey key;
        Listener listener;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> m_entries;
};

// Listens for whichever of two events comes first (an answer or a fault), calls its handler once and
// removes both listeners. Returns a function that cancels the pair if neither has come.
std::function<void()> listenOnce(EventDispatcher& dispatcher, const QString& answerType, Listener onAnswer,
                                 const QString& faultType = {}, Listener onFault = {});

} // namespace platform
