#pragma once

#include "app/StyleSheet.h"

#include <QObject>
#include <QPointer>

namespace platform {
class Event;
}

namespace app {

class Hero;
class IMainController;
class Site;

// Hero theming: while a site with a hero is selected the app takes on the hero's colours. Follows
// the controller's selected site and its hero, derives the chrome colour and the gradient from the
// background, writes the gradient into the controller and recolours the style sheet.
class StylesController : public QObject {
    Q_OBJECT
    Q_PROPERTY(quint32 heroTextColor READ heroTextColor WRITE setHeroTextColor NOTIFY heroTextColorChanged)
    Q_PROPERTY(
        quint32 heroChromeColor READ heroChromeColor WRITE setHeroChromeColor NOTIFY heroChromeColorChanged)
    Q_PROPERTY(quint32 heroBackgroundColor READ heroBackgroundColor NOTIFY heroBackgroundColorChanged)
    Q_PROPERTY(app::StyleSheet* styleSheet READ styleSheet CONSTANT)
    struct Token {
        explicit Token() = default;
    };

public:
    static constexpr quint32 DEFAULT_BACKGROUND = 0x7990AE;
    static constexpr quint32 DEFAULT_TEXT = 0xFFFFFF;
    static constexpr double BRIGHTNESS_ADJUSTMENT = -15;
    static constexpr quint32 DARK_THRESHOLD = 0x111111;

    // On the controller's instance and the app's style sheet.
    static StylesController& instance();
    static void resetForTests();
    // A controller on the given controller and sheet (not owned), following at once.
    StylesController(IMainController& controller, StyleSheet& sheet, QObject* parent = nullptr);
    StylesController(Token, QObject* parent = nullptr);
    ~StylesController() override;

    // The hero's colours, or the defaults without a hero. A colour the hero's reply did not carry
    // readably keeps its default, so a page without colours stays readable.
    void setChromeStyles(const Hero* hero = nullptr);
    void resetChromeStyles() { setChromeStyles(nullptr); }

    quint32 heroTextColor() const { return m_text; }
    void setHeroTextColor(quint32 v);
    quint32 heroChromeColor() const { return m_chrome; }
    void setHeroChromeColor(quint32 v);
    quint32 heroBackgroundColor() const { return m_background; }
    StyleSheet* styleSheet() const { return m_sheet; }

    // p from -100 to 100: darker below 0, lighter above; bits above 23 ignored.
    static quint32 brightness(quint32 colour, double percent);

signals:
    void heroTextColorChanged();
    void heroChromeColorChanged();
    void heroBackgroundColorChanged();

private:
    void follow();
    void onControllerChange(platform::Event& event);
    void onSiteChange(platform::Event& event);
    void watchSite(Site* site);

    std::unique_ptr<StyleSheet> m_ownSheet;
    IMainController& m_controller;
    StyleSheet* m_sheet;
    QPointer<Site> m_watched;
    QPointer<QObject> m_controllerObject; // to know whether the controller is still there
    quint32 m_background = DEFAULT_BACKGROUND;
    quint32 m_text = DEFAULT_TEXT;
    quint32 m_chrome = 0;
};

} // namespace app
