#include "platform/amf/ValueNodes.h"

namespace platform::amf {

namespace detail {

qsizetype Members::indexOf(const QString& key) const {
    if (size() > kIndexThreshold)
        return m_index.value(key, -1);
    for (qsizetype i = 0; i < size(); ++i)
        if (m_items[size_t(i)].first == key)
            return i;
    return -1;
}

const Value* Members::find(const QString& key) const {
    const qsizetype i = indexOf(key);
    return i < 0 ? nullptr : &m_items[size_t(i)].second;
}

bool Members::set(const QString& key, const Value& value) {
    const qsizetype i = indexOf(key);
    if (i >= 0) {
        m_items[size_t(i)].second = value;
        return true;
    }
    m_items.emplace_back(key, value);
    if (size() == kIndexThreshold + 1)
        rebuildIndex();
    else if (size() > kIndexThreshold + 1)
        m_index.insert(key, size() - 1);
    return false;
}

bool Members::remove(const QString& key) {
    const qsizetype i = indexOf(key);
    if (i < 0)
        return false;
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
