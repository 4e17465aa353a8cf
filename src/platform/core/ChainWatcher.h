#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include "SignalRelay.h"
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class EventDispatcher;
class SignalRelay;

// Follows a chain of properties from a root object (root.API.Room.CurrentSpeaker.Name): calls the
// handler at once with the chain's current value (an invalid QVariant where a link is missing) and
// again whenever any link changes. Links are QObject-valued properties. Observable links are
// followed through their "propertyChange" reports, so a handler's error reaches the writer; plain
// QObjects through their NOTIFY signals, behind the catch point. The owner drops the watcher
// explicitly (unwatch() or destruction).
class ChainWatcher {
public:
    using Handler = std::function<void(const QVariant&)>;

    ChainWatcher(QObject* root, QStringList chain, Handler handler);
    ~ChainWatcher();
    ChainWatcher(const ChainWatcher&) = delete;
    ChainWatcher& operator=(const ChainWatcher&) = delete;

    // Binds a setter (a handler) to the chain.
    static std::unique_ptr<ChainWatcher> bindSetter(QObject* root, const QString& chain, Handler handler);
    // Binds `target`'s property to the chain.
    static std::unique_ptr<ChainWatcher> bindProperty(QObject* target, const char* property, QObject* root,
                                                      const QString& chain);

    QVariant value() const { return m_value; }
    // Moves the whole chain to a new root, calling the handler with the new value.
    void reset(QObject* root);
    void unwatch();

private:
    struct Link {
        QPointer<QObject> host;
        EventDispatcher* dispatcher = nullptr;
        std::vector<QMetaObject::Connection> connections;
        std::unique_ptr<SignalRelay> relay;
    };
    void rebuild(std::size_t from);
    void detach(std::size_t from);
    void onLinkChanged(std::size_t index);

    QStringList m_chain;
    Handler m_handler;
    std::vector<Link> m_links;
    QVariant m_value;
    bool m_active = true;
};

// What an owner keeps: its watchers, dropped together before binding anew.
class WatcherList {
public:
    ChainWatcher* add(std::unique_ptr<ChainWatcher> w) {
        m_watchers.push_back(std::move(w));
        return m_watchers.back().get();
    }
    void clear() { m_watchers.clear(); }
    std::size_t size() const { return m_watchers.size(); }

private:
    std::vector<std::unique_ptr<ChainWatcher>> m_watchers;
};

} // namespace platform
