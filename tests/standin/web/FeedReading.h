#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QXmlStreamReader>

// Reads a feed the way the app does: Atom entries' id and title, RSS items' link and title, by
// local element names. Returns (link, title) pairs; `ok` is false for a document that is not
// well-formed.
inline QList<QPair<QString, QString>> readFeedEntries(const QByteArray& xml, bool* ok = nullptr) {
    QList<QPair<QString, QString>> entries;
    QXmlStreamReader r(xml);
    QString linkName;
    QString entryName;
    QPair<QString, QString> current;
    bool inEntry = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QString name = r.name().toString();
            if (entryName.isEmpty() && (name == QLatin1String("feed") || name == QLatin1String("rss"))) {
                const bool atom = name == QLatin1String("feed");
                entryName = atom ? QStringLiteral("entry") : QStringLiteral("item");
                linkName = atom ? QStringLiteral("id") : QStringLiteral("link");
            } else if (name == entryName) {
                inEntry = true;
                current = {};
            } else if (inEntry && name == linkName) {
                current.first = r.readElementText();
            } else if (inEntry && name == QLatin1String("title")) {
                current.second = r.readElementText();
            }
        } else if (r.isEndElement() && inEntry && r.name() == entryName) {
            inEntry = false;
            entries.append(current);
        }
    }
    if (ok)
        *ok = !r.hasError();
    return entries;
}
