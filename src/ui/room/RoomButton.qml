import QtQuick
import Halvex.Theme

// A push button of the room's action bar: a label on the header colour, dimmed while disabled.
Rectangle {
    id: root

    property string text
    signal clicked

    implicitWidth: label.implicitWidth + Theme.screenSpacing
    implicitHeight: Theme.headerHeight - Theme.screenSpacing
    radius: Theme.hairline * 4
    color: tap.pressed ? Theme.dimColor : Theme.headerColor
    opacity: enabled ? 1 : 0.4

    Accessible.role: Accessible.Button
    Accessible.name: root.text
    Accessible.onPressAction: root.clicked()

    Text {
        id: label
        anchors.centerIn: parent
        width: Math.min(implicitWidth, root.width - Theme.screenSpacing)
        elide: Text.ElideRight
        text: root.text
        textFormat: Text.PlainText
        color: Theme.headerTextColor
        font.pixelSize: Theme.bodyFontSize
    }

    TapHandler {
        id: tap
        onTapped: root.clicked()
    }
}
