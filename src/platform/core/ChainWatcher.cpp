/*
 * Keeps a value in step with a dotted property path by holding one link per name. Each link
 * watches its host object, and reading the property there yields the host of the next link. When a
 * link changes, rebuild resubscribes from that link to the end, refreshes the value, and the
 * handler is called, even if the value came out the same. Subscriptions capture the watcher, so
 * detach has to run before it goes away.
 */
#include "ChainWatcher.h"

#include "EventDispatcher.h"
#include "PropertyChangeEvent.h"
#include "SignalRelay.h"
#include "UncaughtErrors.h"

#include <QMetaProperty>

namespace platform {
namespace {

QObject* asObject(const QVariant& v) {
    if (!v.isValid())
        return nullptr;
    // Checks the declared type first; any other value counts as a missing link.
    if (v.metaType().flags() & QMetaType::PointerToQObject)
        return v.value<QObject*>();
    return nullptr;
}

} // namespace

ChainWatcher::ChainWatcher(QObject* root, QStringList chain, Handler handler)
    : m_chain(std::move(chain)), m_handler(std::move(handler)), m_links(m_chain.size()) {
    // Needs a chain of at least one name. bindSetter meets this even for empty text, since split
    // then returns one empty part.
    m_links[0].host = root;
    rebuild(0);
    if (m_handler)
        m_handler(m_value);
}

ChainWatcher::~ChainWatcher() {
    unwatch();
}

std::unique_ptr<ChainWatcher> ChainWatcher::bindSetter(QObject* root, const QString& chain, Handler handler) {
    return std::make_unique<ChainWatcher>(root, chain.split(QLatin1Char('.')), std::move(handler));
}

std::unique_ptr<ChainWatcher> ChainWatcher::bindProperty(QObject* target, const char* property, QObject* root,
                                                         const QString& chain) {
    // The target may be destroyed before the watcher, so it is held weakly, and the name is copied
    // because the caller's pointer may not last.
    QPointer<QObject> t(target);
    QByteArray name(property);
    return bindSetter(root, chain, [t, name](const QVariant& v) {
        if (t)
            t->setProperty(name.constData(), v);
    });
}

void ChainWatcher::reset(QObject* root) {
    if (!m_active)
        return;
    // The old root must be detached while it is still stored as host; after the assignment its
    // listener could no longer be found.
    detach(0);
    m_links[0].host = root;
    rebuild(0);
    if (m_handler)
        m_handler(m_value);
}

void ChainWatcher::unwatch() {
    if (!m_active)
        return;
    detach(0);
    // Final: later resets are ignored, and value() keeps returning the last value.
    m_active = false;
}

void ChainWatcher::detach(std::size_t from) {
    for (std::size_t i = from; i < m_links.size(); ++i) {
        Link& link = m_links[i];
        // The host pointer clears itself when the object dies but the dispatcher pointer does not,
        // so the host is tested before the dispatcher is used.
        if (link.dispatcher && link.host)
            link.dispatcher->removeEventListener(PropertyChangeEvent::PROPERTY_CHANGE,
                                                 {this, QByteArray::number(i)});
        for (auto& c : link.connections)
            QObject::disconnect(c);
        link.connections.clear();
        link.relay.reset();
        link.dispatcher = nullptr;
        // The host of the first link stays because rebuild starts from it; those further down are
        // found anew.
        if (i > from)
            link.host = nullptr;
    }
}

// For Room.Speaker.Name, link 0 reads Room on the root, link 1 reads Speaker on the room, and link
// 2 reads the final value. If Speaker changes, links 1 and 2 are redone while link 0 stays
// subscribed. A missing host ends the loop with an invalid value.
void ChainWatcher::rebuild(std::size_t from) {
    detach(from);
    for (std::size_t i = from; i < m_links.size(); ++i) {
        Link& link = m_links[i];
        QObject* host = link.host;
        if (!host) {
            m_value = QVariant();
            return;
        }
        const QByteArray name = m_chain[int(i)].toLatin1();
        // Losing the host object is a change of the link.
        link.connections.push_back(QObject::connect(
            host, &QObject::destroyed, [this, i] { guarded("chain watcher", [&] { onLinkChanged(i); }); }));
        link.dispatcher = dynamic_cast<EventDispatcher*>(host);
        if (link.dispatcher) {
            // The link number is part of the listener key, so one object may serve several links,
            // and detach must build the same key.
            link.dispatcher->addEventListener(PropertyChangeEvent::PROPERTY_CHANGE,
                                              {this, QByteArray::number(i)}, [this, i, name](Event& e) {
                                                  if (static_cast<PropertyChangeEvent&>(e).property ==
                                                      QLatin1String(name))
                                                      onLinkChanged(i);
                                              });
        } else {
            const QMetaObject* meta = host->metaObject();
            const int index = meta->indexOfProperty(name.constData());
            if (index >= 0) {
                const QMetaProperty prop = meta->property(index);
                // Without a NOTIFY signal, a change of this property goes unnoticed until an
                // earlier link changes or the host is destroyed.
                if (prop.hasNotifySignal())
                    link.relay = std::make_unique<SignalRelay>(host, prop.notifySignal(),
                                                               [this, i] { onLinkChanged(i); });
            }
        }
        const QVariant value = host->property(name.constData());
        if (i + 1 == m_links.size()) {
            m_value = value;
            return;
        }
        m_links[i + 1].host = asObject(value);
    }
}

void ChainWatcher::onLinkChanged(std::size_t index) {
    if (!m_active)
        return;
    rebuild(index);
    if (m_handler)
        m_handler(m_value);
}

} // namespace platform
