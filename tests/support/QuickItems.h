#pragma once

#include <QQuickItem>
#include <QString>

namespace testsupport {

// The first item named `name` in the visual tree under `root` (root included), depth first.
inline QQuickItem* findNamed(QQuickItem* root, const QString& name) {
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findNamed(child, name))
            return found;
    return nullptr;
}

} // namespace testsupport
