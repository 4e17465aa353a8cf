#pragma once

#include <QColor>
#include <QHash>
#include <QObject>
#include <QString>
#include <optional>

namespace app {

// The app's style sheet: colour declarations by selector and style name, which the screens' theme
// reads (the screens hold no colours of their own). Only what the sheet declares can be changed: a
// value for an undeclared selector or style is skipped and creates nothing.
class StyleSheet : public QObject {
    Q_OBJECT
public:
    // The selectors hero theming recolours.
    static inline const QString HERO_CONTAINER = QStringLiteral("com.brevant.room.view.hero.HeroContainer");
    static inline const QString LABEL = QStringLiteral("Label");
    static inline const QString BUSY_INDICATOR = QStringLiteral("BusyIndicator");
    static inline const QString BUTTON = QStringLiteral("Button");
    static inline const QString TAB_BAR_BUTTON = QStringLiteral("ButtonBarButton");
    static inline const QString TOGGLE_BUTTON = QStringLiteral("ToggleButton");
    static inline const QString SCREEN = QStringLiteral("View");
    static inline const QString ACTION_BAR = QStringLiteral("ActionBar");
    // Style names.
    static inline const QString BACKGROUND_COLOR = QStringLiteral("backgroundColor");
    static inline const QString COLOR = QStringLiteral("color");
    static inline const QString SYMBOL_COLOR = QStringLiteral("symbolColor");
    static inline const QString CHROME_COLOR = QStringLiteral("chromeColor");

    explicit StyleSheet(QObject* parent = nullptr) : QObject(parent) {}
    // The app's own sheet: every selector above with its default colours.
    static void declareAppStyles(StyleSheet& sheet);

    void declare(const QString& selector, const QString& style, quint32 rgb);
    bool isDeclared(const QString& selector, const QString& style) const;
    // Changes a declared value; returns false (and changes nothing) for an undeclared one.
    bool setStyle(const QString& selector, const QString& style, quint32 rgb);
    std::optional<quint32> style(const QString& selector, const QString& style) const;
    // For the theme's bindings: the colour, or an invalid colour when undeclared.
    Q_INVOKABLE QColor color(const QString& selector, const QString& style) const;

signals:
    void changed();

private:
    QHash<QString, QHash<QString, quint32>> m_declarations;
};

} // namespace app
