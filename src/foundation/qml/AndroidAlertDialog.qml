import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Halvex.Foundation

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

    Connections {
        target: root.model
        function onClosedChanged() {
            if (root.model.closed)
                root.close()
        }
    }

    T.Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.4)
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
        Rectangle { anchors.fill: parent; anchors.margins: -4; anchors.topMargin: -2; radius: 8; color: "#08000000" }
        Rectangle { anchors.fill: parent; anchors.margins: -3; anchors.topMargin: -1; radius: 7; color: "#0d000000" }
        Rectangle { anchors.fill: parent; anchors.margins: -2; anchors.topMargin: 0; radius: 6; color: "#14000000" }
        Rectangle { anchors.fill: parent; anchors.margins: -1; anchors.topMargin: 0; radius: 5; color: "#1c000000" }
        Rectangle {
            anchors.fill: parent
            radius: 4
            color: "#ffffff"
        }
    }

    component FlatButton: AbstractButton {
        id: button
        implicitHeight: 36
        implicitWidth: Math.max(64, implicitContentWidth + 16)
        Accessible.role: Accessible.Button
        Accessible.name: text
        contentItem: Text {
            text: button.text
            textFormat: Text.PlainText
            font.pixelSize: 14
            font.bold: true
            font.capitalization: Font.AllUppercase
            font.letterSpacing: 0.8
            color: "#00796b"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: 2
            color: button.pressed ? "#2600796b" : "transparent"
        }
    }

    contentItem: Column {
        objectName: "dialog"
        Accessible.role: Accessible.AlertMessage
        Accessible.name: root.model.title

        Item { width: 1; height: 22 }
        Label {
            objectName: "title"
            x: root.model.lrPadding
            width: root.model.textWidth(root.screenWidth)
            text: root.model.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font.pixelSize: 20
            font.bold: true
            color: "#212121"
            Accessible.name: text
        }
        Item { width: 1; height: 14 }
        Label {
            objectName: "message"
            x: root.model.lrPadding
            width: root.model.textWidth(root.screenWidth)
            text: root.model.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font.pixelSize: 16
            lineHeight: 1.2
            color: "#616161"
            Accessible.name: text
        }
        Item { width: 1; height: 20 }
        Item {
            objectName: "buttonBar"
            width: parent.width
            height: 52

            Row {
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8

                FlatButton {
                    objectName: "okButton"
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
