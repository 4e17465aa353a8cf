/*
 * Keeps named members in insertion order in a vector and adds a hash from name to position once
 * there are more than kIndexThreshold. Additions through set() and place() look the name up first,
 * which keeps names unique.
 */
#include "platform/amf/ValueNodes.h"

#include <cstring>

namespace platform::amf {

namespace detail {

qsizetype Members::indexOf(const QString& key) const {
    if (size() > kIndexThreshold)
        return m_index.value(key, -1);
    // Names read from one string table share their data, so most matches are found without
    // comparing characters, and most misses by length.
    const qsizetype length = key.size();
    const QChar* data = key.constData();
    for (qsizetype i = 0; i < size(); ++i) {
        const QString& name = m_items[size_t(i)].first;
        if (name.size() == length &&
            (name.constData() == data ||
             std::memcmp(name.constData(), data, size_t(length) * sizeof(QChar)) == 0))
            return i;
    }
    return -1;
}

const Value* Members::find(const QString& key) const {
    const qsizetype i = indexOf(key);
    return i < 0 ? nullptr : &m_items[size_t(i)].second;
}

// A replaced value keeps the position of the old one, so the order of names does not change.
bool Members::set(const QString& key, Value&& value) {
    bool replaced = false;
    place(key, &replaced) = std::move(value);
    return replaced;
}

// Sets the flag only when the name exists and otherwise leaves it alone, so the caller must
// initialise it.
Value& Members::place(const QString& key, bool* replaced) {
    const qsizetype i = indexOf(key);
    if (i >= 0) {
        *replaced = true;
        return m_items[size_t(i)].second;
    }
    return appendNew(key);
}

// The caller must know that the name is absent. The returned reference lasts until the vector next
// grows or loses an item.
Value& Members::appendNew(const QString& key) {
    m_items.emplace_back(key, Value());
    // Crossing the threshold indexes all the items at once; after that each new one is added
    // singly.
    if (size() == kIndexThreshold + 1)
        rebuildIndex();
    else if (size() > kIndexThreshold + 1)
        m_index.insert(key, size() - 1);
    return m_items.back().second;
}

bool Members::remove(const QString& key) {
    const qsizetype i = indexOf(key);
    if (i < 0)
        return false;
    // Erasing shifts every later item down by one, so the stored positions are stale and the index
    // is rebuilt or dropped.
    m_items.erase(m_items.begin() + i);
    m_index.clear();
    if (size() > kIndexThreshold)
        rebuildIndex();
    return true;
}

void Members::rebuildIndex() {
    m_index.clear();
    m_index.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        m_index.insert(m_items[size_t(i)].first, i);
}

} // namespace detail
} // namespace platform::amf
