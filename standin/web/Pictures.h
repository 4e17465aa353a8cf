#pragma once

#include <QByteArray>
#include <QSize>

namespace standin::web {

// Pictures drawn at start as PNG, so no binary files live in the repository. Shapes only (no
// text), so they can be drawn without a GUI application object.
enum class Motif { Rings, Diamond, Star, Leaf, Checkers };

QByteArray drawLogo(quint32 background, quint32 foreground, Motif motif, int side = 120);
QByteArray drawPortrait(quint32 background, quint32 foreground, QSize size);
QByteArray drawServerDefaultLogo(int side = 120);

} // namespace standin::web
