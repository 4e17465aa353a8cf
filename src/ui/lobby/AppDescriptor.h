/*
 * Supplies the fixed texts of the About tab as constant properties of a QML singleton, each read
 * through a static getter that builds its text from a compile-time literal.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

namespace ui::lobby {

// The application descriptor: what the About tab shows. The name carries the edition after a "-".
class AppDescriptor : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString versionLabel READ versionLabel CONSTANT)
    Q_PROPERTY(QString copyright READ copyright CONSTANT)
    Q_PROPERTY(QString description READ description CONSTANT)

public:
    explicit AppDescriptor(QObject* parent = nullptr) : QObject(parent) {}

    static QString name() { return QStringLiteral("Halvex-Mobile"); }
    // QStringLiteral needs a literal at compile time, so the macro must expand to a quoted string;
    // a number or a variable there does not compile.
    static QString versionLabel() { return QStringLiteral(HALVEX_VERSION_LABEL); }
    static QString copyright() { return QStringLiteral("Copyright 2026 the Halvex developers"); }
    static QString description() {
        return QStringLiteral("Live discussion rooms: speakers on stage, a queue to speak, chat and shared "
                              "assets, on phones, tablets and desktops.");
    }
};

} // namespace ui::lobby
