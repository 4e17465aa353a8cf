import QtQuick
import Halvex.Kit
import Halvex.Theme

// A labelled button for touch screens: the touch button's behaviour with a text in place of the
// icon. Its accessible name is its text. `flat` draws the label alone, for an action bar.
TouchButtonBase {
    id: root

    property string text
    property bool flat: false
    readonly property alias skin: skin

    implicitWidth: Math.max(Theme.touchButtonMinimumSize, skin.implicitWidth)
    implicitHeight: Math.max(Theme.touchButtonMinimumSize, skin.implicitHeight)
    Accessible.name: text

    TouchTextButtonSkin {
        id: skin
        anchors.fill: parent
        text: root.text
        flat: root.flat
        skinState: root.state
    }
}
