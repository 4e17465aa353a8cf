/*
 * Keeps the visual constants as start values of private members that are reached through the
 * property system, with no hand-written getter or setter. A write from QML or through setProperty
 * is compared with the member, stored if it differs, and announced by the one shared signal. The
 * members do not depend on each other: where one start value fits another, such as a bar height
 * made of a button and its margins, only the numbers hold the link, and a change to one has to be
 * carried to the other by hand. Colour texts are #rrggbb, or #aarrggbb with alpha first.
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqml.h>

namespace foundation::theme {

// The look of every screen and pop-up in one place: colours, metrics and font sizes. QML reads it as
// the singleton Theme (module Halvex.Theme, imported along with Halvex.Kit); no QML file holds a
// colour or size of its own. Every value is a property with one change signal, so a style can be
// switched at run time and the bindings follow.
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // Window
    Q_PROPERTY(int windowWidth MEMBER m_windowWidth NOTIFY changed)
    Q_PROPERTY(int windowHeight MEMBER m_windowHeight NOTIFY changed)
    Q_PROPERTY(QColor windowColor MEMBER m_windowColor NOTIFY changed)
    Q_PROPERTY(int headerHeight MEMBER m_headerHeight NOTIFY changed)
    Q_PROPERTY(QColor headerColor MEMBER m_headerColor NOTIFY changed)
    Q_PROPERTY(QColor headerTextColor MEMBER m_headerTextColor NOTIFY changed)
    Q_PROPERTY(int headerFontSize MEMBER m_headerFontSize NOTIFY changed)
    Q_PROPERTY(int screenSpacing MEMBER m_screenSpacing NOTIFY changed)
    Q_PROPERTY(QColor bodyTextColor MEMBER m_bodyTextColor NOTIFY changed)
    Q_PROPERTY(int bodyFontSize MEMBER m_bodyFontSize NOTIFY changed)

    // Shared by every pop-up
    Q_PROPERTY(QColor dimColor MEMBER m_dimColor NOTIFY changed)
    Q_PROPERTY(int hairline MEMBER m_hairline NOTIFY changed)

    // The Android-style alert (also the desktop's)
    Q_PROPERTY(QColor androidCardColor MEMBER m_androidCardColor NOTIFY changed)
    Q_PROPERTY(int androidCardRadius MEMBER m_androidCardRadius NOTIFY changed)
    Q_PROPERTY(QVariantList androidShadowColors MEMBER m_androidShadowColors NOTIFY changed)
    Q_PROPERTY(QColor androidAccentColor MEMBER m_androidAccentColor NOTIFY changed)
    Q_PROPERTY(QColor androidButtonPressedColor MEMBER m_androidButtonPressedColor NOTIFY changed)
    Q_PROPERTY(int androidButtonHeight MEMBER m_androidButtonHeight NOTIFY changed)
    Q_PROPERTY(int androidButtonMinWidth MEMBER m_androidButtonMinWidth NOTIFY changed)
    Q_PROPERTY(int androidButtonPadding MEMBER m_androidButtonPadding NOTIFY changed)
    Q_PROPERTY(int androidButtonRadius MEMBER m_androidButtonRadius NOTIFY changed)
    Q_PROPERTY(int androidButtonFontSize MEMBER m_androidButtonFontSize NOTIFY changed)
    Q_PROPERTY(double androidButtonLetterSpacing MEMBER m_androidButtonLetterSpacing NOTIFY changed)
    Q_PROPERTY(int androidTopSpace MEMBER m_androidTopSpace NOTIFY changed)
    Q_PROPERTY(int androidTitleFontSize MEMBER m_androidTitleFontSize NOTIFY changed)
    Q_PROPERTY(QColor androidTitleColor MEMBER m_androidTitleColor NOTIFY changed)
    Q_PROPERTY(int androidTitleSpace MEMBER m_androidTitleSpace NOTIFY changed)
    Q_PROPERTY(int androidMessageFontSize MEMBER m_androidMessageFontSize NOTIFY changed)
    Q_PROPERTY(double androidMessageLineHeight MEMBER m_androidMessageLineHeight NOTIFY changed)
    Q_PROPERTY(QColor androidMessageColor MEMBER m_androidMessageColor NOTIFY changed)
    Q_PROPERTY(int androidMessageSpace MEMBER m_androidMessageSpace NOTIFY changed)
    Q_PROPERTY(int androidButtonBarHeight MEMBER m_androidButtonBarHeight NOTIFY changed)
    Q_PROPERTY(int androidButtonBarMargin MEMBER m_androidButtonBarMargin NOTIFY changed)
    Q_PROPERTY(int androidButtonSpacing MEMBER m_androidButtonSpacing NOTIFY changed)

    // The iOS-style alert
    Q_PROPERTY(QColor iosBoxColor MEMBER m_iosBoxColor NOTIFY changed)
    Q_PROPERTY(QColor iosBoxBorderColor MEMBER m_iosBoxBorderColor NOTIFY changed)
    Q_PROPERTY(int iosBoxRadius MEMBER m_iosBoxRadius NOTIFY changed)
    Q_PROPERTY(QColor iosAccentColor MEMBER m_iosAccentColor NOTIFY changed)
    Q_PROPERTY(QColor iosButtonPressedColor MEMBER m_iosButtonPressedColor NOTIFY changed)
    Q_PROPERTY(int iosButtonHeight MEMBER m_iosButtonHeight NOTIFY changed)
    Q_PROPERTY(int iosButtonFontSize MEMBER m_iosButtonFontSize NOTIFY changed)
    Q_PROPERTY(int iosTopSpace MEMBER m_iosTopSpace NOTIFY changed)
    Q_PROPERTY(int iosTitleFontSize MEMBER m_iosTitleFontSize NOTIFY changed)
    Q_PROPERTY(QColor iosTitleColor MEMBER m_iosTitleColor NOTIFY changed)
    Q_PROPERTY(int iosTitleSpace MEMBER m_iosTitleSpace NOTIFY changed)
    Q_PROPERTY(int iosMessageFontSize MEMBER m_iosMessageFontSize NOTIFY changed)
    Q_PROPERTY(double iosMessageLineHeight MEMBER m_iosMessageLineHeight NOTIFY changed)
    Q_PROPERTY(QColor iosMessageColor MEMBER m_iosMessageColor NOTIFY changed)
    Q_PROPERTY(int iosMessageSpace MEMBER m_iosMessageSpace NOTIFY changed)
    Q_PROPERTY(QColor iosRuleColor MEMBER m_iosRuleColor NOTIFY changed)

    // The plain message pop-up
    Q_PROPERTY(QColor messageColor MEMBER m_messageColor NOTIFY changed)
    Q_PROPERTY(QColor messageBorderColor MEMBER m_messageBorderColor NOTIFY changed)
    Q_PROPERTY(int messageRadius MEMBER m_messageRadius NOTIFY changed)
    Q_PROPERTY(int messageScreenMargin MEMBER m_messageScreenMargin NOTIFY changed)
    Q_PROPERTY(int messageTitleBarHeight MEMBER m_messageTitleBarHeight NOTIFY changed)
    Q_PROPERTY(int messageTitleBarRadius MEMBER m_messageTitleBarRadius NOTIFY changed)
    Q_PROPERTY(QColor messageTitleBarTopColor MEMBER m_messageTitleBarTopColor NOTIFY changed)
    Q_PROPERTY(QColor messageTitleBarBottomColor MEMBER m_messageTitleBarBottomColor NOTIFY changed)
    Q_PROPERTY(int messageTitleLeftMargin MEMBER m_messageTitleLeftMargin NOTIFY changed)
    Q_PROPERTY(int messageTitleRightMargin MEMBER m_messageTitleRightMargin NOTIFY changed)
    Q_PROPERTY(int messageTitleFontSize MEMBER m_messageTitleFontSize NOTIFY changed)
    Q_PROPERTY(QColor messageTitleColor MEMBER m_messageTitleColor NOTIFY changed)
    Q_PROPERTY(int messageCloseSize MEMBER m_messageCloseSize NOTIFY changed)
    Q_PROPERTY(int messageCloseMargin MEMBER m_messageCloseMargin NOTIFY changed)
    Q_PROPERTY(int messageCloseFontSize MEMBER m_messageCloseFontSize NOTIFY changed)
    Q_PROPERTY(QColor messageCloseColor MEMBER m_messageCloseColor NOTIFY changed)
    Q_PROPERTY(QColor messageCloseActiveColor MEMBER m_messageCloseActiveColor NOTIFY changed)
    Q_PROPERTY(QColor messageCloseHoveredColor MEMBER m_messageCloseHoveredColor NOTIFY changed)
    Q_PROPERTY(QColor messageClosePressedColor MEMBER m_messageClosePressedColor NOTIFY changed)
    Q_PROPERTY(QColor messageRuleColor MEMBER m_messageRuleColor NOTIFY changed)
    Q_PROPERTY(int messagePadding MEMBER m_messagePadding NOTIFY changed)
    Q_PROPERTY(int messageFontSize MEMBER m_messageFontSize NOTIFY changed)
    Q_PROPERTY(QColor messageTextColor MEMBER m_messageTextColor NOTIFY changed)
    Q_PROPERTY(int messageButtonBarHeight MEMBER m_messageButtonBarHeight NOTIFY changed)
    Q_PROPERTY(int messageButtonMargin MEMBER m_messageButtonMargin NOTIFY changed)
    Q_PROPERTY(int messageButtonMinWidth MEMBER m_messageButtonMinWidth NOTIFY changed)

    // The UI kit (title panels, tab bars, touch buttons, lists, spinner, containers, pop-up windows,
    // bandwidth meter) and the screen skins. The application runs at a fixed DPI of 160.
    Q_PROPERTY(int applicationDpi MEMBER m_applicationDpi NOTIFY changed)
    Q_PROPERTY(int kitSpacing MEMBER m_kitSpacing NOTIFY changed)
    Q_PROPERTY(QColor gradientTop MEMBER m_gradientTop NOTIFY changed)
    Q_PROPERTY(QColor gradientBottom MEMBER m_gradientBottom NOTIFY changed)
    Q_PROPERTY(QColor dropShadowColor MEMBER m_dropShadowColor NOTIFY changed)
    Q_PROPERTY(int dropShadowOffset MEMBER m_dropShadowOffset NOTIFY changed)
    Q_PROPERTY(bool dropShadowVisible MEMBER m_dropShadowVisible NOTIFY changed)
    Q_PROPERTY(int titlePanelCornerRadius MEMBER m_titlePanelCornerRadius NOTIFY changed)
    Q_PROPERTY(QColor titlePanelBorderColor MEMBER m_titlePanelBorderColor NOTIFY changed)
    Q_PROPERTY(QColor titlePanelContentColor MEMBER m_titlePanelContentColor NOTIFY changed)
    Q_PROPERTY(QColor titlePanelTitleColor MEMBER m_titlePanelTitleColor NOTIFY changed)
    Q_PROPERTY(int titlePanelPadding MEMBER m_titlePanelPadding NOTIFY changed)
    Q_PROPERTY(int tabBarHeight MEMBER m_tabBarHeight NOTIFY changed)
    Q_PROPERTY(QColor tabBarColor MEMBER m_tabBarColor NOTIFY changed)
    Q_PROPERTY(QColor tabBarSelectedColor MEMBER m_tabBarSelectedColor NOTIFY changed)
    Q_PROPERTY(QColor tabBarPressedColor MEMBER m_tabBarPressedColor NOTIFY changed)
    Q_PROPERTY(QColor tabBarDividerColor MEMBER m_tabBarDividerColor NOTIFY changed)
    Q_PROPERTY(QColor tabBarTextColor MEMBER m_tabBarTextColor NOTIFY changed)
    Q_PROPERTY(QColor tabBarSelectedTextColor MEMBER m_tabBarSelectedTextColor NOTIFY changed)
    Q_PROPERTY(int tabBarFontSize MEMBER m_tabBarFontSize NOTIFY changed)
    Q_PROPERTY(int tabBarIconSize MEMBER m_tabBarIconSize NOTIFY changed)
    Q_PROPERTY(int touchButtonMinimumSize MEMBER m_touchButtonMinimumSize NOTIFY changed)
    Q_PROPERTY(QColor touchButtonGlowColor MEMBER m_touchButtonGlowColor NOTIFY changed)
    Q_PROPERTY(int touchButtonGlowSpread MEMBER m_touchButtonGlowSpread NOTIFY changed)
    Q_PROPERTY(double disabledOpacity MEMBER m_disabledOpacity NOTIFY changed)
    Q_PROPERTY(QColor spinnerColor MEMBER m_spinnerColor NOTIFY changed)
    Q_PROPERTY(int listMinimumWidth MEMBER m_listMinimumWidth NOTIFY changed)
    Q_PROPERTY(QColor listBackgroundColor MEMBER m_listBackgroundColor NOTIFY changed)
    Q_PROPERTY(bool listBorderVisible MEMBER m_listBorderVisible NOTIFY changed)
    Q_PROPERTY(QColor listBorderColor MEMBER m_listBorderColor NOTIFY changed)
    Q_PROPERTY(double listBorderAlpha MEMBER m_listBorderAlpha NOTIFY changed)
    Q_PROPERTY(QColor listObscureColor MEMBER m_listObscureColor NOTIFY changed)
    Q_PROPERTY(int listRowHeight MEMBER m_listRowHeight NOTIFY changed)
    Q_PROPERTY(int listRowPadding MEMBER m_listRowPadding NOTIFY changed)
    Q_PROPERTY(QColor listTextColor MEMBER m_listTextColor NOTIFY changed)
    Q_PROPERTY(QColor listRuleColor MEMBER m_listRuleColor NOTIFY changed)
    Q_PROPERTY(QColor borderContainerBackgroundColor MEMBER m_borderContainerBackgroundColor NOTIFY changed)
    Q_PROPERTY(QColor borderContainerBorderColor MEMBER m_borderContainerBorderColor NOTIFY changed)
    Q_PROPERTY(int borderContainerCornerRadius MEMBER m_borderContainerCornerRadius NOTIFY changed)
    Q_PROPERTY(QColor popupWindowColor MEMBER m_popupWindowColor NOTIFY changed)
    Q_PROPERTY(QColor popupWindowBorderColor MEMBER m_popupWindowBorderColor NOTIFY changed)
    Q_PROPERTY(int popupWindowRadius MEMBER m_popupWindowRadius NOTIFY changed)
    Q_PROPERTY(int popupWindowTitleHeight MEMBER m_popupWindowTitleHeight NOTIFY changed)
    Q_PROPERTY(int popupWindowPadding MEMBER m_popupWindowPadding NOTIFY changed)
    Q_PROPERTY(QColor bandwidthBarColor MEMBER m_bandwidthBarColor NOTIFY changed)
    Q_PROPERTY(QColor bandwidthOffColor MEMBER m_bandwidthOffColor NOTIFY changed)
    Q_PROPERTY(int bandwidthMeterMargin MEMBER m_bandwidthMeterMargin NOTIFY changed)
    Q_PROPERTY(QColor viewBackgroundColor MEMBER m_viewBackgroundColor NOTIFY changed)

    // The lobby and the site pages; hero theming rewrites the colours while a site is selected
    Q_PROPERTY(QColor heroBackgroundColor MEMBER m_heroBackgroundColor NOTIFY changed)
    Q_PROPERTY(QColor heroTextColor MEMBER m_heroTextColor NOTIFY changed)
    Q_PROPERTY(QColor buttonColor MEMBER m_buttonColor NOTIFY changed)
    Q_PROPERTY(QColor buttonTextColor MEMBER m_buttonTextColor NOTIFY changed)
    Q_PROPERTY(QColor linkColor MEMBER m_linkColor NOTIFY changed)
    Q_PROPERTY(QColor siteRowTextColor MEMBER m_siteRowTextColor NOTIFY changed)
    Q_PROPERTY(QColor siteRowMessageColor MEMBER m_siteRowMessageColor NOTIFY changed)
    Q_PROPERTY(int siteRowHeight MEMBER m_siteRowHeight NOTIFY changed)
    Q_PROPERTY(int siteLogoSize MEMBER m_siteLogoSize NOTIFY changed)
    Q_PROPERTY(int heroPictureSize MEMBER m_heroPictureSize NOTIFY changed)
    Q_PROPERTY(int heroTitleFontSize MEMBER m_heroTitleFontSize NOTIFY changed)
    Q_PROPERTY(int pageMargin MEMBER m_pageMargin NOTIFY changed)
    Q_PROPERTY(int buttonHeight MEMBER m_buttonHeight NOTIFY changed)
    Q_PROPERTY(int buttonRadius MEMBER m_buttonRadius NOTIFY changed)
    Q_PROPERTY(QColor viewObscureColor MEMBER m_viewObscureColor NOTIFY changed)
    Q_PROPERTY(int loadingFontSize MEMBER m_loadingFontSize NOTIFY changed)
    Q_PROPERTY(QColor loadingTextColor MEMBER m_loadingTextColor NOTIFY changed)
    Q_PROPERTY(int textInputHeight MEMBER m_textInputHeight NOTIFY changed)
    Q_PROPERTY(int textInputPadding MEMBER m_textInputPadding NOTIFY changed)
    Q_PROPERTY(int textInputFontSize MEMBER m_textInputFontSize NOTIFY changed)
    Q_PROPERTY(QColor textInputColor MEMBER m_textInputColor NOTIFY changed)
    Q_PROPERTY(QColor textInputBorderColor MEMBER m_textInputBorderColor NOTIFY changed)
    Q_PROPERTY(QColor textInputFocusColor MEMBER m_textInputFocusColor NOTIFY changed)
    Q_PROPERTY(QColor textInputTextColor MEMBER m_textInputTextColor NOTIFY changed)
    Q_PROPERTY(QColor textInputPromptColor MEMBER m_textInputPromptColor NOTIFY changed)
    Q_PROPERTY(int textInputRadius MEMBER m_textInputRadius NOTIFY changed)

public:
    using QObject::QObject;

signals:
    // Does not say which value changed, so a write to one property makes bindings on the others
    // run again too. Three different colours written one after another emit it three times, and a
    // binding can see the first new colour beside the two old ones. Writing the value already held
    // emits nothing.
    void changed();

private:
    // Window
    int m_windowWidth{400};
    int m_windowHeight{720};
    // The same #eef1f5 is the start value of m_viewBackgroundColor and m_viewObscureColor. They
    // are separate copies, so a new window colour leaves views and their covers in the old one
    // unless those are written as well.
    QColor m_windowColor{QStringLiteral("#eef1f5")};
    int m_headerHeight{48};
    QColor m_headerColor{QStringLiteral("#1f3a5f")};
    // White is chosen against the dark blue of m_headerColor; a light header colour needs a dark
    // text colour written along with it.
    QColor m_headerTextColor{QStringLiteral("#ffffff")};
    int m_headerFontSize{18};
    int m_screenSpacing{16};
    QColor m_bodyTextColor{QStringLiteral("#334155")};
    int m_bodyFontSize{16};

    // Shared by every pop-up
    QColor m_dimColor{QStringLiteral("#66000000")};
    // A whole number, so 1 is the thinnest line that can still be seen; 0 leaves none. The inner
    // radius of the message title bar counts on this width.
    int m_hairline{1};

    // The Android-style alert (also the desktop's)
    QColor m_androidCardColor{QStringLiteral("#ffffff")};
    int m_androidCardRadius{4};
    // Black at four rising strengths: alpha 0x08, 0x0d, 0x14 and 0x1c are 8, 13, 20 and 28 of 255,
    // or about 3, 5, 8 and 11 percent. The order carries the fade, so keep it when changing
    // entries. The list holds texts, not QColor values, so whoever reads an entry has to turn it
    // into a colour.
    QVariantList m_androidShadowColors{QStringLiteral("#08000000"), QStringLiteral("#0d000000"),
                                       QStringLiteral("#14000000"), QStringLiteral("#1c000000")};
    QColor m_androidAccentColor{QStringLiteral("#00796b")};
    // The accent colour #00796b with alpha 0x26, 38 of 255 or about 15 percent, so that what lies
    // beneath shows through. It does not follow m_androidAccentColor: a new accent needs this
    // value written anew.
    QColor m_androidButtonPressedColor{QStringLiteral("#2600796b")};
    int m_androidButtonHeight{36};
    int m_androidButtonMinWidth{64};
    // Taken on both sides, 16 uses 32 of the minimum width 64 and leaves 32 for the label; a
    // longer label needs a wider button.
    int m_androidButtonPadding{16};
    int m_androidButtonRadius{2};
    int m_androidButtonFontSize{14};
    // A double because the step is less than one pixel; an int would reduce it to 0.
    double m_androidButtonLetterSpacing{0.8};
    int m_androidTopSpace{22};
    int m_androidTitleFontSize{20};
    QColor m_androidTitleColor{QStringLiteral("#212121")};
    int m_androidTitleSpace{14};
    int m_androidMessageFontSize{16};
    // A factor, not a pixel count, unlike the int metrics around it: times the font size 16 it
    // comes to 19.2.
    double m_androidMessageLineHeight{1.2};
    QColor m_androidMessageColor{QStringLiteral("#616161")};
    int m_androidMessageSpace{20};
    // Fits the button height plus the bar margin above and below: 36 + 8 + 8 = 52. A taller button
    // or a larger margin needs a taller bar.
    int m_androidButtonBarHeight{52};
    int m_androidButtonBarMargin{8};
    int m_androidButtonSpacing{8};

    // The iOS-style alert
    QColor m_iosBoxColor{QStringLiteral("#f4f4f6")};
    // A little darker than the box colour, 0xd9 against 0xf4 in red, so that the edge still shows
    // on a white background.
    QColor m_iosBoxBorderColor{QStringLiteral("#d9d9de")};
    int m_iosBoxRadius{14};
    QColor m_iosAccentColor{QStringLiteral("#007aff")};
    // Opaque, unlike the pressed colour of the Android style: it covers the box colour and does
    // not tint it, so a different m_iosBoxColor calls for a new value here.
    QColor m_iosButtonPressedColor{QStringLiteral("#dcdce0")};
    int m_iosButtonHeight{44};
    int m_iosButtonFontSize{17};
    int m_iosTopSpace{19};
    // Equal to the button font size 17, so title and button labels are the same height; the
    // message is smaller at 13.
    int m_iosTitleFontSize{17};
    QColor m_iosTitleColor{QStringLiteral("#000000")};
    int m_iosTitleSpace{5};
    int m_iosMessageFontSize{13};
    // A factor as in the Android style: 1.15 times the font size 13 is 14.95.
    double m_iosMessageLineHeight{1.15};
    QColor m_iosMessageColor{QStringLiteral("#1c1c1e")};
    // Equal to m_iosTopSpace, which keeps the text block evenly spaced at 19 above and below;
    // change the two together.
    int m_iosMessageSpace{19};
    QColor m_iosRuleColor{QStringLiteral("#c8c8cc")};

    // The plain message pop-up
    QColor m_messageColor{QStringLiteral("#ffffff")};
    QColor m_messageBorderColor{QStringLiteral("#9a9a9a")};
    int m_messageRadius{3};
    int m_messageScreenMargin{16};
    int m_messageTitleBarHeight{34};
    // The outer radius less the border width, 3 - 1 = 2, which lets the bar's corners run parallel
    // to the border inside it. A larger m_messageRadius needs this raised by the same amount.
    int m_messageTitleBarRadius{2};
    QColor m_messageTitleBarTopColor{QStringLiteral("#f7f7f7")};
    // Darker than the top colour, 0xe2 against 0xf7, so the bar shades downwards; equal values
    // would give a flat bar.
    QColor m_messageTitleBarBottomColor{QStringLiteral("#e2e2e2")};
    int m_messageTitleLeftMargin{12};
    // Wider than the left margin to keep a long title clear of the close button: size 24 and
    // margin 6 take 30, and 8 remain as a gap. A larger close button needs a larger margin here.
    int m_messageTitleRightMargin{38};
    int m_messageTitleFontSize{14};
    QColor m_messageTitleColor{QStringLiteral("#222222")};
    // Has to stay below the title bar height: 34 - 24 leaves 10, or 5 above and below when
    // centred.
    int m_messageCloseSize{24};
    int m_messageCloseMargin{6};
    int m_messageCloseFontSize{18};
    QColor m_messageCloseColor{QStringLiteral("#555555")};
    QColor m_messageCloseActiveColor{QStringLiteral("#000000")};
    QColor m_messageCloseHoveredColor{QStringLiteral("#dddddd")};
    // One step darker than the hovered colour, 0xcc against 0xdd, so that a press can be told from
    // hovering. Both stay light enough for the dark close colours #555555 and #000000 to stand
    // out.
    QColor m_messageClosePressedColor{QStringLiteral("#cccccc")};
    QColor m_messageRuleColor{QStringLiteral("#c4c4c4")};
    int m_messagePadding{16};
    int m_messageFontSize{14};
    QColor m_messageTextColor{QStringLiteral("#333333")};
    int m_messageButtonBarHeight{48};
    int m_messageButtonMargin{12};
    int m_messageButtonMinWidth{80};

    // The UI kit and the screen skins
    int m_applicationDpi{160};
    int m_kitSpacing{6};
    QColor m_gradientTop{QStringLiteral("#f4f6f9")};
    // Darker than m_gradientTop, so surfaces shade downwards as the message title bar does.
    QColor m_gradientBottom{QStringLiteral("#dde3ea")};
    // Black with alpha 0x33, 51 of 255 or 20 percent. An opaque value would hide what the shadow
    // falls on.
    QColor m_dropShadowColor{QStringLiteral("#33000000")};
    int m_dropShadowOffset{2};
    // A switch of its own, so shadows can be turned off and on again without losing the colour and
    // the offset.
    bool m_dropShadowVisible{true};
    int m_titlePanelCornerRadius{4};
    QColor m_titlePanelBorderColor{QStringLiteral("#9aa7b6")};
    QColor m_titlePanelContentColor{QStringLiteral("#ffffff")};
    // The blue #1f3a5f is also the start value of m_headerColor and m_tabBarColor. Recolouring the
    // application means writing the three of them.
    QColor m_titlePanelTitleColor{QStringLiteral("#1f3a5f")};
    int m_titlePanelPadding{8};
    int m_tabBarHeight{44};
    QColor m_tabBarColor{QStringLiteral("#1f3a5f")};
    // The tab colours differ by brightness around the bar's #1f3a5f: selected is lighter, pressed
    // is darker, and the divider is darker still. A new bar colour needs the other three moved
    // with it, or the states stop being distinguishable.
    QColor m_tabBarSelectedColor{QStringLiteral("#2f5f96")};
    QColor m_tabBarPressedColor{QStringLiteral("#17304f")};
    QColor m_tabBarDividerColor{QStringLiteral("#10233a")};
    QColor m_tabBarTextColor{QStringLiteral("#c9d6e6")};
    // Pure white against the greyed #c9d6e6 of the other tabs, so the selected tab is marked by
    // its text as well as its background.
    QColor m_tabBarSelectedTextColor{QStringLiteral("#ffffff")};
    int m_tabBarFontSize{13};
    int m_tabBarIconSize{20};
    int m_touchButtonMinimumSize{21};
    // Light blue with alpha 0x99, 153 of 255 or 60 percent, which lets the surface around the
    // button show through the glow.
    QColor m_touchButtonGlowColor{QStringLiteral("#9900b4ff")};
    int m_touchButtonGlowSpread{6};
    // A factor from 0 to 1, where 0 would make a disabled control vanish and 1 would leave it
    // looking enabled.
    double m_disabledOpacity{0.5};
    QColor m_spinnerColor{QStringLiteral("#000000")};
    int m_listMinimumWidth{112};
    QColor m_listBackgroundColor{QStringLiteral("#ffffff")};
    bool m_listBorderVisible{true};
    QColor m_listBorderColor{QStringLiteral("#696969")};
    // Kept apart from the border colour, which is opaque itself. At 1 the border shows as #696969;
    // a lower value fades it without a new colour.
    double m_listBorderAlpha{1};
    // White with alpha 0xb3, 179 of 255 or about 70 percent, so rows under the cover stay faintly
    // visible.
    QColor m_listObscureColor{QStringLiteral("#b3ffffff")};
    int m_listRowHeight{40};
    // Applied above and below, 10 would leave 20 of the row height 40 for content, so the two
    // should be weighed together.
    int m_listRowPadding{10};
    QColor m_listTextColor{QStringLiteral("#222222")};
    QColor m_listRuleColor{QStringLiteral("#e1e5ea")};
    QColor m_borderContainerBackgroundColor{QStringLiteral("#ffffff")};
    QColor m_borderContainerBorderColor{QStringLiteral("#b8c2cd")};
    int m_borderContainerCornerRadius{6};
    QColor m_popupWindowColor{QStringLiteral("#ffffff")};
    QColor m_popupWindowBorderColor{QStringLiteral("#7d8a99")};
    int m_popupWindowRadius{4};
    int m_popupWindowTitleHeight{28};
    int m_popupWindowPadding{4};
    QColor m_bandwidthBarColor{QStringLiteral("#00ff00")};
    // Equal to plain white, so on a white surface an unlit bar shows only by its outline, if it
    // has one.
    QColor m_bandwidthOffColor{QStringLiteral("#ffffff")};
    int m_bandwidthMeterMargin{6};
    QColor m_viewBackgroundColor{QStringLiteral("#eef1f5")};
    // The same colour as StylesController::DEFAULT_BACKGROUND, 0x7990AE, so the look before the
    // first hero matches the look without one. The constant and this text are not linked; change
    // both together, and the button colour with them.
    QColor m_heroBackgroundColor{QStringLiteral("#7990ae")};
    // Matches StylesController::DEFAULT_TEXT, 0xFFFFFF, for the same reason.
    QColor m_heroTextColor{QStringLiteral("#ffffff")};
    // The hero background at 85 percent, in line with StylesController::BRIGHTNESS_ADJUSTMENT of
    // -15. Per channel, 121, 144 and 174 times 0.85, cut to whole numbers, give 102, 122 and 147,
    // which is #667a93. Nothing computes it here, so a new default background needs a new value
    // worked out the same way.
    QColor m_buttonColor{QStringLiteral("#667a93")};
    QColor m_buttonTextColor{QStringLiteral("#ffffff")};
    QColor m_linkColor{QStringLiteral("#0000ff")};
    QColor m_siteRowTextColor{QStringLiteral("#000000")};
    QColor m_siteRowMessageColor{QStringLiteral("#555555")};
    int m_siteRowHeight = 64;
    // Leaves 24 of the row height 64, or 12 above and below when centred, the same as
    // m_pageMargin. A logo larger than 64 would not fit its row.
    int m_siteLogoSize = 40;
    int m_heroPictureSize = 96;
    int m_heroTitleFontSize = 20;
    int m_pageMargin = 12;
    int m_buttonHeight = 40;
    int m_buttonRadius = 6;
    // Opaque, unlike m_listObscureColor: a covered view is hidden completely, and as the colour
    // equals the view background the cover looks like an empty page.
    QColor m_viewObscureColor{QStringLiteral("#eef1f5")};
    int m_loadingFontSize{14};
    // The same start value as m_bodyTextColor, kept separately; it has to be readable on
    // m_viewObscureColor.
    QColor m_loadingTextColor{QStringLiteral("#334155")};
    int m_textInputHeight{36};
    // Taken above and below, 8 leaves 20 of the input height 36, enough for the font size 15. A
    // larger font or padding needs a taller input.
    int m_textInputPadding{8};
    int m_textInputFontSize{15};
    QColor m_textInputColor{QStringLiteral("#ffffff")};
    QColor m_textInputBorderColor{QStringLiteral("#9aa7b6")};
    // Stronger than the resting border #9aa7b6, so the input with the focus stands out. It shares
    // its start value with m_tabBarSelectedColor but does not follow it.
    QColor m_textInputFocusColor{QStringLiteral("#2f5f96")};
    QColor m_textInputTextColor{QStringLiteral("#222222")};
    // Paler than the entered text #222222, so a prompt is not mistaken for input, yet dark enough
    // to read on the white field.
    QColor m_textInputPromptColor{QStringLiteral("#8a94a3")};
    int m_textInputRadius{4};
};

} // namespace foundation::theme
