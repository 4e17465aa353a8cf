import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Halvex.Foundation

// The plain message pop-up: a title window with the title and a close control in its title bar, the
// message and one OK button. Centred once, one frame after it opens.
Popup {
    id: root

    required property MessageAlert model

    modal: true
    dim: true
    closePolicy: Popup.NoAutoClose
    padding: 0
    // The window's width, but never wider than the screen it opens on.
    width: Math.min(model.width, parent ? parent.width - 16 : model.width)

    Connections {
        target: root.model
        function onCentreRequested() {
            root.x = Math.round((root.parent.width - root.width) / 2)
            root.y = Math.round((root.parent.height - root.height) / 2)
        }
        function onClosedChanged() {
            if (root.model.closed)
                root.close()
        }
    }

    T.Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.4)
        Behavior on opacity { NumberAnimation { duration: 200 } }
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.OutQuad }
        NumberAnimation { property: "scale"; from: 0.9; to: 1; duration: 200; easing.type: Easing.OutQuad }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; to: 0; duration: 150 }
        NumberAnimation { property: "scale"; to: 0.9; duration: 150 }
    }

    background: Rectangle {
        objectName: "chromeGroup"
        color: "#ffffff"
        border.color: "#9a9a9a"
        border.width: 1
        radius: 3
    }

    component CloseControl: AbstractButton {
        id: control
        width: 24
        height: 24
        Accessible.role: Accessible.Button
        Accessible.name: "Close"
        contentItem: Text {
            text: "\u00d7"
            textFormat: Text.PlainText
            font.pixelSize: 18
            color: control.hovered || control.pressed ? "#000000" : "#555555"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: 12
            color: control.pressed ? "#cccccc" : (control.hovered ? "#dddddd" : "transparent")
        }
    }

    contentItem: Column {
        objectName: "contentGroup"
        Accessible.role: Accessible.Dialog
        Accessible.name: root.model.titleText

        Rectangle {
            objectName: "titleBar"
            x: 1
            y: 1
            width: parent.width - 2
            height: 34
            radius: 2
            gradient: Gradient {
                GradientStop { position: 0; color: "#f7f7f7" }
                GradientStop { position: 1; color: "#e2e2e2" }
            }
            Label {
                objectName: "title"
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.right: parent.right
                anchors.rightMargin: 38
                anchors.verticalCenter: parent.verticalCenter
                text: root.model.titleText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 14
                font.bold: true
                color: "#222222"
                Accessible.name: text
            }
            CloseControl {
                objectName: "closeButton"
                anchors.right: parent.right
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                onClicked: root.model.close()
            }
        }
        Rectangle { width: parent.width; height: 1; color: "#c4c4c4" }
        Item { width: 1; height: 16 }
        Label {
            objectName: "message"
            x: 16
            width: parent.width - 32
            text: root.model.messageText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 14
            color: "#333333"
            Accessible.name: text
        }
        Item { width: 1; height: 16 }
        Item {
            width: parent.width
            height: 48
            Button {
                objectName: "okButton"
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(80, implicitWidth)
                text: "OK"
                Accessible.name: text
                onClicked: root.model.close()
            }
        }
    }
}
