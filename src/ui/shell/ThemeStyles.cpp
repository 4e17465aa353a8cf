/*
 * Copies colours from the style sheet to named properties of a theme object, driven by a fixed
 * table of selector, style and property. The constructor subscribes to the sheet and applies once,
 * and each later change runs the whole table again.
 */
#include "ui/shell/ThemeStyles.h"

#include "app/StyleSheet.h"

#include <QColor>
#include <QVariant>

namespace ui::shell {
namespace {

struct Mapping {
    // The names are held by reference, so they must live as long as the static table in apply.
    const QString& selector;
    const QString& style;
    const char* themeProperty;
};

} // namespace

ThemeStyles::ThemeStyles(app::StyleSheet& sheet, QObject& theme, QObject* parent)
    : QObject(parent), m_sheet(&sheet), m_theme(&theme) {
    connect(&sheet, &app::StyleSheet::changed, this, &ThemeStyles::apply);
    apply();
}

void ThemeStyles::apply() {
    // Either object may be destroyed before this one; the QPointers then read null.
    if (!m_sheet || !m_theme)
        return;
    using S = app::StyleSheet;
    static const Mapping mappings[] = {
        {S::HERO_CONTAINER, S::BACKGROUND_COLOR, "heroBackgroundColor"},
        {S::LABEL, S::COLOR, "heroTextColor"},
        {S::LABEL, S::COLOR, "bodyTextColor"},
        {S::BUSY_INDICATOR, S::SYMBOL_COLOR, "spinnerColor"},
        {S::BUTTON, S::CHROME_COLOR, "buttonColor"},
        {S::BUTTON, S::COLOR, "buttonTextColor"},
        {S::TAB_BAR_BUTTON, S::CHROME_COLOR, "tabBarColor"},
        {S::SCREEN, S::BACKGROUND_COLOR, "viewBackgroundColor"},
        // The loading cover carries the screen's text colour, so it lies on the screen's background.
        {S::SCREEN, S::BACKGROUND_COLOR, "viewObscureColor"},
        {S::SCREEN, S::COLOR, "loadingTextColor"},
        {S::ACTION_BAR, S::CHROME_COLOR, "headerColor"},
        {S::ACTION_BAR, S::COLOR, "headerTextColor"},
    };
    // A style the sheet does not set leaves the theme property at its present value. The mask
    // drops the top byte and the colour is made opaque: 0x00112233 becomes 0xFF112233.
    for (const Mapping& m : mappings)
        if (const std::optional<quint32> rgb = m_sheet->style(m.selector, m.style))
            m_theme->setProperty(m.themeProperty, QColor::fromRgb(QRgb(0xFF000000u | (*rgb & 0xFFFFFFu))));
}

} // namespace ui::shell
