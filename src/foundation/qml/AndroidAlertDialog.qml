import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Halvex.Foundation
import Halvex.Theme

// The Android-style alert (also the desktop's): a light card with a soft shadow, a left-aligned title,
// the message and flat text buttons at the bottom right.
Popup {
    id: root

    required property AlertDialog model
    // The screen's size when the dialog was made: the box keeps its width on a later resize and is
    // only centred again.
    property real screenWidth: 0
    property real screenHeight: 0

    modal: true
    dim: true
    closePolicy: Popup.NoAutoClose
    padding: 0
    opacity: 0.95
    x: Math.round((parent ? parent.width - width : 0) / 2)
    y: Math.round((parent ? parent.height - height : 0) / 2)

    Component.onCompleted: {
        screenWidth = parent ? parent.width : 0
        screenHeight = parent ? parent.height : 0
        width = model.boxWidth(screenWidth)
    }

    // The device's back key (Escape on a desktop) answers the alert as its cancel button does, or as
    // its only button; the screen beneath stays.
    Shortcut {
        sequences: ["Esc", "Back"]
        enabled: root.visible
        onActivated: {
            if (root.model.cancelVisible)
                root.model.pressCancel()
            else
                root.model.pressOk()
        }
    }

    Connections {
        target: root.model
        function onClosedChanged() {
            if (root.model.closed)
                root.close()
        }
    }

    T.Overlay.modal: Rectangle {
        color: Theme.dimColor
        Behavior on opacity { NumberAnimation { duration: 150 } }
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 0.95; duration: 150; easing.type: Easing.OutCubic }
        NumberAnimation { property: "scale"; from: 0.92; to: 1; duration: 150; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; to: 0; duration: 150; easing.type: Easing.InCubic }
    }

    background: Item {
        // A soft shadow of a few widening, fading outlines under the card.
        // Outline k (from the outside in) reaches out as far as the shadow has outlines left, and
        // less so at the top.
        Repeater {
            model: Theme.androidShadowColors
            Rectangle {
                required property int index
                required property color modelData
                readonly property int spread: Theme.androidShadowColors.length - index
                anchors.fill: parent
                anchors.margins: -spread
                anchors.topMargin: -Math.max(0, spread - 2)
                radius: Theme.androidCardRadius + spread
                color: modelData
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: Theme.androidCardRadius
            color: Theme.androidCardColor
        }
    }

    component FlatButton: AbstractButton {
        id: button
        implicitHeight: Theme.androidButtonHeight
        implicitWidth: Math.max(Theme.androidButtonMinWidth, implicitContentWidth + Theme.androidButtonPadding)
        Accessible.role: Accessible.Button
        Accessible.name: text
        contentItem: Text {
            text: button.text
            textFormat: Text.PlainText
            font.pixelSize: Theme.androidButtonFontSize
            font.bold: true
            font.capitalization: Font.AllUppercase
            font.letterSpacing: Theme.androidButtonLetterSpacing
            color: Theme.androidAccentColor
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: Theme.androidButtonRadius
            color: button.pressed ? Theme.androidButtonPressedColor : "transparent"
        }
    }

    contentItem: Column {
        objectName: "dialog"
        Accessible.role: Accessible.AlertMessage
        Accessible.name: root.model.title

        Item { width: 1; height: Theme.androidTopSpace }
        Label {
            objectName: "title"
            x: root.model.lrPadding
            width: root.model.textWidth(root.screenWidth)
            text: root.model.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font.pixelSize: Theme.androidTitleFontSize
            font.bold: true
            color: Theme.androidTitleColor
            Accessible.name: text
        }
        Item { width: 1; height: Theme.androidTitleSpace }
        Label {
            objectName: "message"
            x: root.model.lrPadding
            width: root.model.textWidth(root.screenWidth)
            text: root.model.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font.pixelSize: Theme.androidMessageFontSize
            lineHeight: Theme.androidMessageLineHeight
            color: Theme.androidMessageColor
            Accessible.name: text
        }
        Item { width: 1; height: Theme.androidMessageSpace }
        Item {
            objectName: "buttonBar"
            width: parent.width
            height: Theme.androidButtonBarHeight

            Row {
                anchors.right: parent.right
                anchors.rightMargin: Theme.androidButtonBarMargin
                anchors.verticalCenter: parent.verticalCenter
                spacing: Theme.androidButtonSpacing

                // Alone, the button takes the bar's whole width between its margins.
                FlatButton {
                    objectName: "okButton"
                    width: root.model.cancelVisible || !parent || !parent.parent
                           ? implicitWidth
                           : parent.parent.width - 2 * Theme.androidButtonBarMargin
                    text: root.model.okLabel
                    onClicked: root.model.pressOk()
                }
                FlatButton {
                    objectName: "cancelButton"
                    visible: root.model.cancelVisible
                    text: root.model.cancelLabel
                    onClicked: root.model.pressCancel()
                }
            }
        }
    }
}
