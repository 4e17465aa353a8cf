import QtQuick
import Halvex.Theme

// The touch button's look: the icon, glowing while the button is down, the whole at half alpha when
// disabled.
Item {
    id: skin

    property url icon
    // "up", "down" or "disabled", from the button.
    property string skinState: "up"
    readonly property alias iconDisplay: iconDisplay

    implicitWidth: Math.max(Theme.touchButtonMinimumSize, iconDisplay.implicitWidth)
    implicitHeight: Math.max(Theme.touchButtonMinimumSize, iconDisplay.implicitHeight)
    opacity: skinState === "disabled" ? Theme.disabledOpacity : 1

    Rectangle {
        id: glow
        anchors.centerIn: parent
        width: Math.min(skin.width, skin.height) + Theme.touchButtonGlowSpread
        height: width
        radius: width / 2
        color: Theme.touchButtonGlowColor
        opacity: 0
        visible: skin.skinState === "down"
        onVisibleChanged: if (visible) glowAnimation.restart()

        NumberAnimation {
            id: glowAnimation
            target: glow
            property: "opacity"
            from: 0
            to: 1
            duration: 120
        }
    }

    Image {
        id: iconDisplay
        anchors.centerIn: parent
        width: Math.min(skin.width, implicitWidth)
        height: Math.min(skin.height, implicitHeight)
        source: skin.icon
        fillMode: Image.PreserveAspectFit
    }
}
