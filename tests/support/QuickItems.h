#pragma once

#include <QQuickItem>
#include <QString>

namespace testsupport {

// The first item named `name` in the visual tree under `root` (root included), depth first; null
// for none (or no root).
inline QQuickItem* findNamed(QQuickItem* root, const QString& name) {
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findNamed(child, name))
            return found;
    return nullptr;
}

} // namespace testsupport
