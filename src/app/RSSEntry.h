#pragma once

#include "platform/core/Observable.h"

#include <QObject>
#include <QString>

namespace app {

// One blog entry of a site page.
class RSSEntry : public QObject, public platform::Observable {
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY changed)
    Q_PROPERTY(QString link READ link WRITE setLink NOTIFY changed)
public:
    RSSEntry(QString link, QString title, QObject* parent = nullptr)
        : QObject(parent), m_title(std::move(title)), m_link(std::move(link)) {}

    QString title() const { return m_title; }
    void setTitle(const QString& v) { writeProperty(this, m_title, v, "title", &RSSEntry::changed); }
    QString link() const { return m_link; }
    void setLink(const QString& v) { writeProperty(this, m_link, v, "link", &RSSEntry::changed); }

signals:
    void changed();

private:
    QString m_title;
    QString m_link;
};

} // namespace app
