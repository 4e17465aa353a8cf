/*
 * Keeps the app's colours in step with the hero of the selected site. It listens to the main
 * controller for a new selection and to the selected site for a new hero. Either change leads to
 * setChromeStyles(), which derives the colours, signals those that differ, sets the controller's
 * gradient and writes the style sheet. Defaults apply when there is no site, no hero or no colour
 * on the hero.
 */
#include "app/StylesController.h"

#include "app/Hero.h"
#include "app/MainController.h"
#include "app/Site.h"
#include "platform/core/PropertyChangeEvent.h"

#include <algorithm>

namespace app {

namespace {

std::unique_ptr<StylesController>& slot() {
    static std::unique_ptr<StylesController> controller;
    return controller;
}

} // namespace

StylesController& StylesController::instance() {
    auto& s = slot();
    if (!s)
        s = std::make_unique<StylesController>(Token{});
    return *s;
}

void StylesController::resetForTests() {
    slot().reset();
}

// The sheet is borrowed and must outlive this object. Its styles should be declared beforehand,
// because follow() applies colours at once and setStyle() skips undeclared ones.
StylesController::StylesController(IMainController& controller, StyleSheet& sheet, QObject* parent)
    : QObject(parent), m_controller(controller), m_sheet(&sheet) {
    follow();
}

// m_sheet takes its pointer from m_ownSheet, so m_ownSheet must stay declared before it in the
// class: members are initialised in declaration order. The styles are declared before follow() so
// that its first colours are accepted.
StylesController::StylesController(Token, QObject* parent)
    : QObject(parent), m_ownSheet(std::make_unique<StyleSheet>()), m_controller(MainController::instance()),
      m_sheet(m_ownSheet.get()) {
    StyleSheet::declareAppStyles(*m_sheet);
    follow();
}

StylesController::~StylesController() {
    // At the end of the program the controller may have gone first.
    if (m_controllerObject)
        m_controller.removeListenersOf(this);
    if (m_watched)
        m_watched->removeListenersOf(this);
}

// Besides subscribing, applies the current selection, since no event will come for a site that was
// selected earlier.
void StylesController::follow() {
    m_controllerObject = dynamic_cast<QObject*>(&m_controller);
    m_controller.addEventListener(platform::PropertyChangeEvent::PROPERTY_CHANGE, this,
                                  &StylesController::onControllerChange);
    watchSite(m_controller.selectedSite());
    setChromeStyles(m_controller.selectedSite() ? m_controller.selectedSite()->hero() : nullptr);
}

// At most one site is listened to. The early return avoids a second subscription to the same site,
// and the old site is released before the new one is stored.
void StylesController::watchSite(Site* site) {
    if (m_watched == site)
        return;
    if (m_watched)
        m_watched->removeListenersOf(this);
    m_watched = site;
    if (site)
        site->addEventListener(platform::PropertyChangeEvent::PROPERTY_CHANGE, this,
                               &StylesController::onSiteChange);
}

void StylesController::onControllerChange(platform::Event& event) {
    // The static cast relies on this handler being registered for PROPERTY_CHANGE only;
    // onSiteChange() depends on the same.
    auto& change = static_cast<platform::PropertyChangeEvent&>(event);
    if (change.property != QLatin1String("selectedSite"))
        return;
    Site* site = m_controller.selectedSite();
    watchSite(site);
    setChromeStyles(site ? site->hero() : nullptr);
}

// Reacts when the site gets another hero, not when a colour changes inside the current one.
void StylesController::onSiteChange(platform::Event& event) {
    auto& change = static_cast<platform::PropertyChangeEvent&>(event);
    if (change.property == QLatin1String("hero") && m_watched)
        setChromeStyles(m_watched->hero());
}

// Scales each channel by p percent, toward black when negative and toward white when positive. For
// 0x7990AE and 15, red 121 becomes 121 + 134 * 15 / 100 = 141.1, cut to 141, and the result is
// 0x8DA0BA. At -100 the result is black, at 100 white. Keep p at -100 or above: lower values make
// a channel negative, which quint32 cannot hold.
quint32 StylesController::brightness(quint32 colour, double p) {
    if (p == 0)
        return colour & 0xFFFFFF;
    auto channel = [p](quint32 c) {
        const double v = p < 0 ? c * (100 + p) / 100 : std::min(255.0, c + (255 - c) * p / 100);
        return quint32(v); // truncated toward zero
    };
    const quint32 r = channel((colour >> 16) & 0xFF);
    const quint32 g = channel((colour >> 8) & 0xFF);
    const quint32 b = channel(colour & 0xFF);
    return (r << 16) | (g << 8) | b;
}

// Background and text fall back to their defaults independently, so a hero may set just one.
void StylesController::setChromeStyles(const Hero* hero) {
    const quint32 background =
        hero && hero->hasBackgroundColor() ? hero->backgroundColor() & 0xFFFFFF : DEFAULT_BACKGROUND;
    const quint32 text = hero && hero->hasTextColor() ? hero->textColor() & 0xFFFFFF : DEFAULT_TEXT;
    // The packed colours are compared as whole numbers, so red weighs most and blue least:
    // 0x00FFFF ranks below 0x010000.
    const double adjustment = background < DARK_THRESHOLD ? -BRIGHTNESS_ADJUSTMENT : BRIGHTNESS_ADJUSTMENT;
    const quint32 chrome = brightness(background, adjustment);

    if (m_background != background) {
        // Stored before the signal, so a slot that reads the colour gets the new one.
        m_background = background;
        emit heroBackgroundColorChanged();
    }
    setHeroTextColor(text);
    setHeroChromeColor(chrome);
    // The top is the background moved 15 percent of the way to white, the bottom the background
    // itself.
    m_controller.setGradientTop(brightness(background, 15));
    m_controller.setGradientBottom(background);

    // These are the same selector and style pairs that declareAppStyles() declares. A pair added
    // here needs a declaration there too, or setStyle() returns false and the colour is dropped.
    StyleSheet& s = *m_sheet;
    s.setStyle(StyleSheet::HERO_CONTAINER, StyleSheet::BACKGROUND_COLOR, background);
    s.setStyle(StyleSheet::LABEL, StyleSheet::COLOR, text);
    s.setStyle(StyleSheet::BUSY_INDICATOR, StyleSheet::SYMBOL_COLOR, text);
    s.setStyle(StyleSheet::BUTTON, StyleSheet::CHROME_COLOR, chrome);
    s.setStyle(StyleSheet::BUTTON, StyleSheet::COLOR, text);
    s.setStyle(StyleSheet::TAB_BAR_BUTTON, StyleSheet::CHROME_COLOR, chrome);
    s.setStyle(StyleSheet::TOGGLE_BUTTON, StyleSheet::CHROME_COLOR, chrome);
    s.setStyle(StyleSheet::TOGGLE_BUTTON, StyleSheet::COLOR, text);
    s.setStyle(StyleSheet::SCREEN, StyleSheet::BACKGROUND_COLOR, background);
    s.setStyle(StyleSheet::SCREEN, StyleSheet::COLOR, text);
    s.setStyle(StyleSheet::ACTION_BAR, StyleSheet::CHROME_COLOR, chrome);
    s.setStyle(StyleSheet::ACTION_BAR, StyleSheet::COLOR, text);
}

// Like the chrome setter below, signals only on a real change, so reselecting a site with equal
// colours causes no needless updates.
void StylesController::setHeroTextColor(quint32 v) {
    if (m_text == v)
        return;
    m_text = v;
    emit heroTextColorChanged();
}

void StylesController::setHeroChromeColor(quint32 v) {
    if (m_chrome == v)
        return;
    m_chrome = v;
    emit heroChromeColorChanged();
}

} // namespace app
