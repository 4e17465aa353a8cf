#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace platform {

// Texts by bundle name and key, chosen along a locale chain. The bundles compiled into the app
// (":/bundles/<locale>/<Bundle>.properties") are loaded at the first use of instance(); bundles added at
// run time replace the one of the same locale and name and emit changed().
//
// QML bindings that read text() also read `revision`, so they are evaluated again on every change.
class ResourceManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(int revision READ revision NOTIFY changed)
    Q_PROPERTY(QStringList localeChain READ localeChain WRITE setLocaleChain NOTIFY changed)

public:
    static ResourceManager& instance();
    // Tests: drops the instance; the next instance() starts again from the compiled bundles.
    static void resetInstance();

    // A manager with no bundles (instance() adds the compiled ones).
    explicit ResourceManager(QObject* parent = nullptr);
    ~ResourceManager() override;

    // The text for key in bundle from the first locale of the chain whose bundle has the key, with
    // "{0}", "{1}", ... replaced by params; a null QString when no bundle of the chain has the key.
    QString getString(const QString& bundle, const QString& key, const QStringList& params = {}) const;

    // The rule screens and alerts use: the text, or the key itself when missing or empty.
    Q_INVOKABLE QString text(const QString& bundle, const QString& key) const;

    QStringList localeChain() const { return m_localeChain; }
    void setLocaleChain(const QStringList& chain); // default {"en_US"}

    void addResourceBundle(const QString& locale, const QString& bundle,
                           const QHash<QString, QString>& texts);
    void removeResourceBundle(const QString& locale, const QString& bundle);
    bool hasResourceBundle(const QString& locale, const QString& bundle) const;
    // Every text of one bundle of one locale (empty when there is none).
    QHash<QString, QString> bundleTexts(const QString& locale, const QString& bundle) const;
    QStringList locales() const { return m_bundles.keys(); }

    // Reads a .properties file (a path or a ":/..." resource) and adds it as that bundle. False, with a
    // warning, when the file cannot be read or does not parse; the bundle in place is then kept.
    bool loadProperties(const QString& locale, const QString& bundle, const QString& path);

    // Adds every ":/bundles/<locale>/<Bundle>.properties" compiled into the app; returns how many.
    int loadCompiledBundles();

    int revision() const { return m_revision; }

    // "{0}", "{1}", ... in text replaced by the params at those positions, in one pass (a param that
    // itself holds "{1}" is not replaced again); a placeholder without its param stays as written.
    static QString substitute(const QString& text, const QStringList& params);

signals:
    void changed();

private:
    void bumpRevision();

    QStringList m_localeChain{QStringLiteral("en_US")};
    // locale -> bundle name -> key -> text
    QHash<QString, QHash<QString, QHash<QString, QString>>> m_bundles;
    int m_revision = 0;
};

} // namespace platform
