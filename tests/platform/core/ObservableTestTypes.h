#pragma once

#include "platform/core/Observable.h"

#include <QObject>
#include <QString>

// A small observable node for the core tests: a name and a link to the next node.
class Node : public QObject, public platform::Observable {
    Q_OBJECT
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(QObject* next READ next NOTIFY nextChanged)
public:
    QString name() const { return m_name; }
    void setName(const QString& v) { writeProperty(this, m_name, v, "name", &Node::nameChanged); }
    void setNameSilently(const QString& v) { writeSilently(m_name, v); }
    QObject* next() const { return m_next; }
    void setNext(QObject* v) { writeProperty(this, m_next, v, "next", &Node::nextChanged); }

signals:
    void nameChanged();
    void nextChanged();

private:
    QString m_name;
    QObject* m_next = nullptr;
};

// A plain QObject (no observable mixin): followed through its NOTIFY signal.
class PlainNode : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
public:
    QString name() const { return m_name; }
    void setName(const QString& v) {
        if (v != m_name) {
            m_name = v;
            emit nameChanged();
        }
    }
signals:
    void nameChanged();

private:
    QString m_name;
};
