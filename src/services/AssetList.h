/*
 * Wraps a QList so that others can follow its growth: each append stores the item and then reports
 * its place.
 */
#pragma once

#include "platform/core/EventDispatcher.h"
#include "roomapi/datamodel/CollectionChangeEvent.h"

#include <QList>

namespace services {

// An observable list of asset records: appending reports "collectionChange" (add, at its place).
template <class T> class AssetList : public platform::EventDispatcher {
public:
    AssetList() = default;
    // Items given here are not reported.
    explicit AssetList(QList<T> items) : m_items(std::move(items)) {}

    const QList<T>& items() const { return m_items; }
    qsizetype size() const { return m_items.size(); }
    const T& at(qsizetype i) const { return m_items.at(i); }

    void append(T item) {
        m_items.append(std::move(item));
        // The item is already stored, so a listener can read it at the reported place: the first
        // append to an empty list reports 0.
        roomapi::CollectionChangeEvent added(roomapi::CollectionChangeEvent::Kind::Add,
                                             int(m_items.size() - 1));
        dispatchEvent(added);
    }

private:
    QList<T> m_items;
};

} // namespace services
