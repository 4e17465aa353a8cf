import QtQuick
import Halvex.Theme

// A text button of the screen's action bar and content, drawn in the theme's button look.
Rectangle {
    id: button

    property string text
    signal clicked()

    implicitWidth: Math.max(Theme.androidButtonMinWidth, label.implicitWidth + 2 * Theme.androidButtonPadding)
    implicitHeight: Theme.androidButtonHeight
    radius: Theme.androidButtonRadius
    color: tap.pressed ? Theme.androidButtonPressedColor : Theme.androidAccentColor
    opacity: enabled ? 1 : Theme.disabledOpacity
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: button.clicked()

    Text {
        id: label
        anchors.centerIn: parent
        text: button.text
        color: Theme.headerTextColor
        font.pixelSize: Theme.androidButtonFontSize
    }
    TapHandler {
        id: tap
        onTapped: button.clicked()
    }
}
