#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>

namespace app {
class StyleSheet;
}

namespace ui::shell {

// Carries the app's style sheet into the theme singleton: hero theming changes the sheet, the
// screens read the theme. Applied at once and on every change of the sheet.
class ThemeStyles : public QObject {
    Q_OBJECT
public:
    ThemeStyles(app::StyleSheet& sheet, QObject& theme, QObject* parent = nullptr);
    void apply();

private:
    QPointer<app::StyleSheet> m_sheet;
    QPointer<QObject> m_theme;
};

} // namespace ui::shell
