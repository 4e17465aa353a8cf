import QtQuick
import Halvex.Theme
import Halvex.Room

// The chat entry: one line, sent on enter. `keyboardOpen`: the soft keyboard is open for this input.
Rectangle {
    id: root

    property alias controller: group.controller
    readonly property alias keyboardOpen: group.softKeyboardOpen
    // Qt 6.4's type information gives Qt.inputMethod as a plain object: read through var.
    readonly property var inputMethod: Qt.inputMethod

    implicitHeight: Theme.headerHeight - Theme.screenSpacing
    color: Theme.windowColor
    border.color: Theme.dimColor
    border.width: Theme.hairline
    enabled: group.enabled
    opacity: enabled ? 1 : 0.5

    ChatSendGroup {
        id: group
        softKeyboardOpen: input.activeFocus && root.inputMethod.visible
    }

    TextInput {
        id: input
        objectName: "chatInput"
        anchors.fill: parent
        anchors.margins: Theme.screenSpacing / 2
        verticalAlignment: TextInput.AlignVCenter
        color: Theme.textInputTextColor
        font.pixelSize: Theme.bodyFontSize
        clip: true
        text: group.text
        onTextEdited: group.text = text
        onAccepted: {
            group.send();
            input.focus = false;
        }
        Accessible.role: Accessible.EditableText
        Accessible.name: qsTr("Chat message")
    }
}
