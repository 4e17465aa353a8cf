/*
 * Stores colours by selector and style name and signals when they change. declare() creates
 * entries, and setStyle() only alters existing ones, so declarations have to come first. Values
 * are kept as 24-bit RGB.
 */
#include "app/StyleSheet.h"

namespace app {

void StyleSheet::declareAppStyles(StyleSheet& sheet) {
    constexpr quint32 background = 0x7990AE;
    constexpr quint32 text = 0xFFFFFF;
    constexpr quint32 chrome = 0x667A93;
    sheet.declare(HERO_CONTAINER, BACKGROUND_COLOR, background);
    sheet.declare(LABEL, COLOR, text);
    sheet.declare(BUSY_INDICATOR, SYMBOL_COLOR, text);
    sheet.declare(BUTTON, CHROME_COLOR, chrome);
    sheet.declare(BUTTON, COLOR, text);
    sheet.declare(TAB_BAR_BUTTON, CHROME_COLOR, chrome);
    sheet.declare(TOGGLE_BUTTON, CHROME_COLOR, chrome);
    sheet.declare(TOGGLE_BUTTON, COLOR, text);
    sheet.declare(SCREEN, BACKGROUND_COLOR, background);
    sheet.declare(SCREEN, COLOR, text);
    sheet.declare(ACTION_BAR, CHROME_COLOR, chrome);
    sheet.declare(ACTION_BAR, COLOR, text);
}

// Adds or overwrites, and signals even when the value is the same. The mask drops the top byte:
// 0xFF7990AE is stored as 0x7990AE.
void StyleSheet::declare(const QString& selector, const QString& style, quint32 rgb) {
    m_declarations[selector][style] = rgb & 0xFFFFFF;
    emit changed();
}

bool StyleSheet::isDeclared(const QString& selector, const QString& style) const {
    // constFind() adds no entry for an unknown selector, as operator[] on a mutable hash would.
    const auto it = m_declarations.constFind(selector);
    return it != m_declarations.constEnd() && it->contains(style);
}

// True means the style is declared, not that it changed; an equal value returns true without a
// signal.
bool StyleSheet::setStyle(const QString& selector, const QString& style, quint32 rgb) {
    const auto it = m_declarations.find(selector);
    if (it == m_declarations.end() || !it->contains(style))
        return false;
    quint32& value = (*it)[style];
    if (value != (rgb & 0xFFFFFF)) {
        value = rgb & 0xFFFFFF;
        emit changed();
    }
    return true;
}

std::optional<quint32> StyleSheet::style(const QString& selector, const QString& style) const {
    if (!isDeclared(selector, style))
        return std::nullopt;
    return m_declarations.value(selector).value(style);
}

QColor StyleSheet::color(const QString& selector, const QString& styleName) const {
    const auto v = style(selector, styleName);
    // fromRgb() ignores the alpha byte, which is zero in stored values, and gives an opaque
    // colour.
    return v ? QColor::fromRgb(QRgb(*v)) : QColor();
}

} // namespace app
