import QtQuick
import Halvex.Theme

// The labelled touch button's look, from the theme (hero theming recolours it): the button colour
// with its text colour, darker while down; flat, the header's text colour on nothing, with the
// touch glow while down. The whole at half alpha when disabled.
Item {
    id: skin

    property string text
    property bool flat: false
    // "up", "down" or "disabled", from the button.
    property string skinState: "up"
    readonly property alias labelDisplay: labelDisplay

    implicitWidth: labelDisplay.implicitWidth + 2 * Theme.pageMargin
    implicitHeight: Theme.buttonHeight
    opacity: skinState === "disabled" ? Theme.disabledOpacity : 1

    Rectangle {
        id: background
        anchors.fill: parent
        radius: Theme.buttonRadius
        visible: !skin.flat
        color: skin.skinState === "down" ? Qt.darker(Theme.buttonColor, 1.2) : Theme.buttonColor
    }

    Rectangle {
        id: glow
        anchors.centerIn: parent
        width: Math.min(skin.width, skin.height) + Theme.touchButtonGlowSpread
        height: width
        radius: width / 2
        color: Theme.touchButtonGlowColor
        visible: skin.flat && skin.skinState === "down"
    }

    Text {
        id: labelDisplay
        anchors.centerIn: parent
        width: Math.min(implicitWidth, skin.width - Theme.screenSpacing)
        text: skin.text
        textFormat: Text.PlainText
        font.pixelSize: Theme.bodyFontSize
        color: skin.flat ? Theme.headerTextColor : Theme.buttonTextColor
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
    }
}
