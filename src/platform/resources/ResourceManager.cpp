#include "ResourceManager.h"

#include "PropertiesParser.h"

#include <QDebug>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

static void initCompiledBundles() {
    Q_INIT_RESOURCE(halvex_bundles);
}

namespace platform {

namespace {
std::unique_ptr<ResourceManager>& slot() {
    static std::unique_ptr<ResourceManager> manager;
    return manager;
}
} // namespace

ResourceManager& ResourceManager::instance() {
    auto& s = slot();
    if (!s) {
        s = std::make_unique<ResourceManager>();
        s->loadCompiledBundles();
    }
    return *s;
}

void ResourceManager::resetInstance() {
    slot().reset();
}

ResourceManager::ResourceManager(QObject* parent) : QObject(parent) {}

ResourceManager::~ResourceManager() = default;

QString ResourceManager::getString(const QString& bundle, const QString& key,
                                   const QStringList& params) const {
    for (const QString& locale : m_localeChain) {
        auto l = m_bundles.constFind(locale);
        if (l == m_bundles.cend())
            continue;
        auto b = l->constFind(bundle);
        if (b == l->cend())
            continue;
        auto t = b->constFind(key);
        if (t == b->cend())
            continue;
        return params.isEmpty() ? *t : substitute(*t, params);
    }
    return {};
}

QString ResourceManager::text(const QString& bundle, const QString& key) const {
    QString t = getString(bundle, key);
    return t.isEmpty() ? key : t;
}

void ResourceManager::setLocaleChain(const QStringList& chain) {
    if (chain == m_localeChain)
        return;
    m_localeChain = chain;
    bumpRevision();
}

void ResourceManager::addResourceBundle(const QString& locale, const QString& bundle,
                                        const QHash<QString, QString>& texts) {
    m_bundles[locale][bundle] = texts;
    bumpRevision();
}

void ResourceManager::removeResourceBundle(const QString& locale, const QString& bundle) {
    auto l = m_bundles.find(locale);
    if (l == m_bundles.end() || !l->remove(bundle))
        return;
    if (l->isEmpty())
        m_bundles.erase(l);
    bumpRevision();
}

bool ResourceManager::hasResourceBundle(const QString& locale, const QString& bundle) const {
    auto l = m_bundles.constFind(locale);
    return l != m_bundles.cend() && l->contains(bundle);
}

QHash<QString, QString> ResourceManager::bundleTexts(const QString& locale, const QString& bundle) const {
    auto l = m_bundles.constFind(locale);
    return l == m_bundles.cend() ? QHash<QString, QString>() : l->value(bundle);
}

bool ResourceManager::loadProperties(const QString& locale, const QString& bundle, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "Resource bundle" << bundle << "(" << locale << "): cannot read" << path;
        return false;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(file.readAll());
    QString error;
    auto texts = parseProperties(text, &error);
    if (!error.isEmpty()) {
        qWarning().noquote() << "Resource bundle" << bundle << "(" << locale << "):" << path << ":" << error;
        return false;
    }
    addResourceBundle(locale, bundle, texts);
    return true;
}

int ResourceManager::loadCompiledBundles() {
    initCompiledBundles();
    int count = 0;
    QDirIterator it(QStringLiteral(":/bundles"), {QStringLiteral("*.properties")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (loadProperties(info.dir().dirName(), info.completeBaseName(), info.filePath()))
            ++count;
    }
    return count;
}

QString ResourceManager::substitute(const QString& text, const QStringList& params) {
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        if (text[i] == u'{') {
            qsizetype j = i + 1;
            while (j < n && text[j].isDigit() && j - i <= 9)
                ++j;
            if (j > i + 1 && j < n && text[j] == u'}') {
                bool ok = false;
                const int index = text.mid(i + 1, j - i - 1).toInt(&ok);
                if (ok && index < params.size()) {
                    out += params[index];
                    i = j + 1;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    return out;
}

void ResourceManager::bumpRevision() {
    ++m_revision;
    emit changed();
}

} // namespace platform
