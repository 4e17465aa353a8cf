import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Halvex.Foundation
import Halvex.Theme

// The iOS-style alert: a rounded, light, slightly translucent box with a bold centred title, the
// message, a hairline and tappable blue labels for buttons.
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
        Behavior on opacity { NumberAnimation { duration: 180 } }
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 0.95; duration: 180; easing.type: Easing.OutQuad }
        NumberAnimation { property: "scale"; from: 1.12; to: 1; duration: 180; easing.type: Easing.OutQuad }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; to: 0; duration: 180; easing.type: Easing.InQuad }
    }

    background: Rectangle {
        radius: Theme.iosBoxRadius
        color: Theme.iosBoxColor
        border.color: Theme.iosBoxBorderColor
        border.width: Theme.hairline
    }

    component LabelButton: AbstractButton {
        id: button
        implicitHeight: Theme.iosButtonHeight
        Accessible.role: Accessible.Button
        Accessible.name: text
        contentItem: Text {
            text: button.text
            textFormat: Text.PlainText
            font.pixelSize: Theme.iosButtonFontSize
            color: Theme.iosAccentColor
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        background: Rectangle {
            color: button.pressed ? Theme.iosButtonPressedColor : "transparent"
        }
    }

    contentItem: Column {
        objectName: "dialog"
        Accessible.role: Accessible.AlertMessage
        Accessible.name: root.model.title

        Item { width: 1; height: Theme.iosTopSpace }
        Label {
            objectName: "title"
            x: root.model.lrPadding
            width: root.model.textWidth(root.screenWidth)
            text: root.model.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Theme.iosTitleFontSize
            font.bold: true
            color: Theme.iosTitleColor
            Accessible.name: text
        }
        Item { width: 1; height: Theme.iosTitleSpace }
        Label {
            objectName: "message"
            x: root.model.lrPadding
            width: root.model.textWidth(root.screenWidth)
            text: root.model.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Theme.iosMessageFontSize
            lineHeight: Theme.iosMessageLineHeight
            color: Theme.iosMessageColor
            Accessible.name: text
        }
        Item { width: 1; height: Theme.iosMessageSpace }
        Rectangle {
            objectName: "hStroke"
            width: parent.width
            height: Theme.hairline
            color: Theme.iosRuleColor
        }
        Item {
            objectName: "buttonBar"
            width: parent.width
            height: Theme.iosButtonHeight

            LabelButton {
                objectName: "okButton"
                width: root.model.cancelVisible ? parent.width / 2 : parent.width
                height: parent.height
                text: root.model.okLabel
                onClicked: root.model.pressOk()
            }
            Rectangle {
                objectName: "vStroke"
                visible: root.model.cancelVisible
                x: Math.floor(parent.width / 2)
                width: Theme.hairline
                height: parent.height
                color: Theme.iosRuleColor
            }
            LabelButton {
                objectName: "cancelButton"
                visible: root.model.cancelVisible
                x: parent.width / 2
                width: parent.width / 2
                height: parent.height
                text: root.model.cancelLabel
                onClicked: root.model.pressCancel()
            }
        }
        Item { width: 1; height: 0 }
    }
}
