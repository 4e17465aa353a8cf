#pragma once

#include "platform/core/Observable.h"

#include <QObject>
#include <QString>

namespace services {

// One key of the library's texts and its current text (none while no bundle holds the key).
class ResourcePair : public QObject, public platform::Observable {
    Q_OBJECT
    Q_PROPERTY(QString Key READ Key WRITE setKey NOTIFY KeyChanged)
    Q_PROPERTY(QString Value READ Value WRITE setValue NOTIFY ValueChanged)

public:
    explicit ResourcePair(QString key, QObject* parent = nullptr) : QObject(parent), m_key(std::move(key)) {}

    QString Key() const { return m_key; }
    void setKey(const QString& key) { writeProperty(this, m_key, key, "Key", &ResourcePair::KeyChanged); }
    QString Value() const { return m_value; }
    // A null text (none) and "" are different values here.
    void setValue(const QString& value);

signals:
    void KeyChanged();
    void ValueChanged();

private:
    QString m_key;
    QString m_value;
};

} // namespace services
