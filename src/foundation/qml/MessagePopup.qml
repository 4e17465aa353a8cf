import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Halvex.Foundation
import Halvex.Theme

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
    width: Math.min(model.width, parent ? parent.width - Theme.messageScreenMargin : model.width)

    // The device's back key (Escape on a desktop) closes it as its OK does; the screen beneath stays.
    Shortcut {
        sequences: ["Esc", "Back"]
        enabled: root.visible
        onActivated: root.model.close()
    }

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
        color: Theme.dimColor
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
        color: Theme.messageColor
        border.color: Theme.messageBorderColor
        border.width: Theme.hairline
        radius: Theme.messageRadius
    }

    component CloseControl: AbstractButton {
        id: control
        width: Theme.messageCloseSize
        height: Theme.messageCloseSize
        Accessible.role: Accessible.Button
        Accessible.name: "Close"
        contentItem: Text {
            text: "\u00d7"
            textFormat: Text.PlainText
            font.pixelSize: Theme.messageCloseFontSize
            color: control.hovered || control.pressed ? Theme.messageCloseActiveColor : Theme.messageCloseColor
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: Theme.messageCloseSize / 2
            color: control.pressed ? Theme.messageClosePressedColor
                                   : (control.hovered ? Theme.messageCloseHoveredColor : "transparent")
        }
    }

    contentItem: Column {
        objectName: "contentGroup"
        Accessible.role: Accessible.Dialog
        Accessible.name: root.model.titleText

        Rectangle {
            objectName: "titleBar"
            x: Theme.hairline
            y: Theme.hairline
            width: parent.width - 2 * Theme.hairline
            height: Theme.messageTitleBarHeight
            radius: Theme.messageTitleBarRadius
            gradient: Gradient {
                GradientStop { position: 0; color: Theme.messageTitleBarTopColor }
                GradientStop { position: 1; color: Theme.messageTitleBarBottomColor }
            }
            Label {
                objectName: "title"
                anchors.left: parent.left
                anchors.leftMargin: Theme.messageTitleLeftMargin
                anchors.right: parent.right
                anchors.rightMargin: Theme.messageTitleRightMargin
                anchors.verticalCenter: parent.verticalCenter
                text: root.model.titleText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: Theme.messageTitleFontSize
                font.bold: true
                color: Theme.messageTitleColor
                Accessible.name: text
            }
            CloseControl {
                objectName: "closeButton"
                anchors.right: parent.right
                anchors.rightMargin: Theme.messageCloseMargin
                anchors.verticalCenter: parent.verticalCenter
                onClicked: root.model.close()
            }
        }
        Rectangle { width: parent.width; height: Theme.hairline; color: Theme.messageRuleColor }
        Item { width: 1; height: Theme.messagePadding }
        Label {
            objectName: "message"
            x: Theme.messagePadding
            width: parent.width - 2 * Theme.messagePadding
            text: root.model.messageText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Theme.messageFontSize
            color: Theme.messageTextColor
            Accessible.name: text
        }
        Item { width: 1; height: Theme.messagePadding }
        Item {
            width: parent.width
            height: Theme.messageButtonBarHeight
            Button {
                objectName: "okButton"
                anchors.right: parent.right
                anchors.rightMargin: Theme.messageButtonMargin
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(Theme.messageButtonMinWidth, implicitWidth)
                text: "OK"
                Accessible.name: text
                onClicked: root.model.close()
            }
        }
    }
}
