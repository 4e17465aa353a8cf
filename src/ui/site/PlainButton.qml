import QtQuick
import QtQuick.Controls.Basic
import Halvex.Theme

// A labelled push button in the theme's button colours (hero theming recolours them).
Button {
    id: control

    implicitHeight: Theme.buttonHeight
    font.pixelSize: Theme.bodyFontSize
    Accessible.name: text

    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        color: Theme.buttonTextColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        radius: Theme.buttonRadius
        color: control.down ? Qt.darker(Theme.buttonColor, 1.2) : Theme.buttonColor
        opacity: control.enabled ? 1 : Theme.disabledOpacity
    }
}
