import QtQuick
import Halvex.Kit
import Halvex.Theme

// An icon-only button for touch screens (the touch behaviour is TouchButtonBase's).
TouchButtonBase {
    id: root

    // The style "icon".
    property url icon
    readonly property alias skin: skin

    implicitWidth: Math.max(Theme.touchButtonMinimumSize, skin.implicitWidth)
    implicitHeight: Math.max(Theme.touchButtonMinimumSize, skin.implicitHeight)

    TouchImageButtonSkin {
        id: skin
        anchors.fill: parent
        icon: root.icon
        skinState: root.state
    }
}
