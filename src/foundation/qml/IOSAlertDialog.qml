import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Halvex.Foundation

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

    Connections {
        target: root.model
        function onClosedChanged() {
            if (root.model.closed)
                root.close()
        }
    }

    T.Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.4)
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
        radius: 14
        color: "#f4f4f6"
        border.color: "#d9d9de"
        border.width: 1
    }

    component LabelButton: AbstractButton {
        id: button
        implicitHeight: 44
        Accessible.role: Accessible.Button
        Accessible.name: text
        contentItem: Text {
            text: button.text
            textFormat: Text.PlainText
            font.pixelSize: 17
            color: "#007aff"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        background: Rectangle {
            color: button.pressed ? "#dcdce0" : "transparent"
        }
    }

    contentItem: Column {
        objectName: "dialog"
        Accessible.role: Accessible.AlertMessage
        Accessible.name: root.model.title

        Item { width: 1; height: 19 }
        Label {
            objectName: "title"
            x: root.model.lrPadding
            width: root.model.textWidth(root.screenWidth)
            text: root.model.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 17
            font.bold: true
            color: "#000000"
            Accessible.name: text
        }
        Item { width: 1; height: 5 }
        Label {
            objectName: "message"
            x: root.model.lrPadding
            width: root.model.textWidth(root.screenWidth)
            text: root.model.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 13
            lineHeight: 1.15
            color: "#1c1c1e"
            Accessible.name: text
        }
        Item { width: 1; height: 19 }
        Rectangle {
            objectName: "hStroke"
            width: parent.width
            height: 1
            color: "#c8c8cc"
        }
        Item {
            objectName: "buttonBar"
            width: parent.width
            height: 44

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
                width: 1
                height: parent.height
                color: "#c8c8cc"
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
