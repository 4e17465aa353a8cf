#pragma once

#include <QHash>
#include <QString>

namespace services {

// A bundle of texts for one locale, before it is added to the resource bundles.
struct ResourceBundle {
    QString locale;
    QString name;
    QHash<QString, QString> content;
};

} // namespace services
