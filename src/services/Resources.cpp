/*
 * Builds one pair per entry of the shared text table and binds each pair's Value to the bundle
 * lookup for its key. The static key list and the key index are both filled from that table in its
 * order, so an index found by key is also the pair's position in m_pairs. Both are built on first
 * use and then kept for the whole run.
 */
#include "services/Resources.h"

#include "platform/core/ChainWatcher.h"
#include "services/BindingHelper.h"
#include "services/ResourceTexts.h"

#include <QHash>

namespace services {

namespace {
// QHash::insert replaces, so with a duplicate key the later index would win and pair() would skip
// the earlier entry.
const QHash<QString, int>& keyIndex() {
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        for (int i = 0; i < int(resourceTexts().size()); ++i)
            h.insert(QString::fromUtf16(resourceTexts()[i].key), i);
        return h;
    }();
    return index;
}
} // namespace

Resources::Resources(QObject* parent) : QObject(parent) {
    m_pairs.reserve(kKeyCount);
    for (const QString& key : keys())
        CreateResourcePair(key);
}

// Defaulted here, after BindingHelper.h, because the header only forward-declares ResourceWatcher
// and unique_ptr needs the full type to delete it.
Resources::~Resources() = default;

void Resources::CreateResourcePair(const QString& key) {
    auto* pair = new ResourcePair(key, this);
    m_bindings.push_back(BindingHelper::BindToResourceManagerGetString(pair, "Value", BUNDLE_NAME, key));
    m_pairs.append(pair);
}

ResourcePair* Resources::pair(const QString& key) const {
    const int i = keyIndex().value(key, -1);
    return i < 0 ? nullptr : m_pairs.at(i);
}

const QStringList& Resources::keys() {
    static const QStringList list = [] {
        QStringList l;
        for (const ResourceText& t : resourceTexts())
            l << QString::fromUtf16(t.key);
        return l;
    }();
    return list;
}

QString Resources::englishText(const QString& key) {
    const int i = keyIndex().value(key, -1);
    if (i < 0 || !resourceTexts()[i].english)
        return {};
    return QString::fromUtf16(resourceTexts()[i].english);
}

std::unique_ptr<platform::ChainWatcher> Resources::Bind(QObject* target, const char* property,
                                                        ResourcePair* pair) {
    return platform::ChainWatcher::bindProperty(target, property, pair, QStringLiteral("Value"));
}

std::unique_ptr<platform::ChainWatcher> Resources::BindSetter(std::function<void(const QString&)> setter,
                                                              ResourcePair* pair) {
    return platform::ChainWatcher::bindSetter(
        pair, QStringLiteral("Value"),
        [setter = std::move(setter)](const QVariant& v) { setter(v.isValid() ? v.toString() : QString()); });
}

} // namespace services
