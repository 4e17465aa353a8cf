pragma ComponentBehavior: Bound
import QtQuick
import Halvex.Theme
import Halvex.Room

// The chat lines, kept scrolled to the newest.
ListView {
    id: root

    property alias controller: lines.controller

    function scrollToBottom() {
        lines.subViewActivated();
    }

    clip: true
    spacing: Theme.hairline
    model: ChatOutputList {
        id: lines
        onScrollToBottomRequested: root.positionViewAtEnd()
    }
    Accessible.role: Accessible.List
    Accessible.name: qsTr("Chat")

    delegate: Text {
        required property var model
        width: ListView.view.width
        // The model escapes names and messages; only its own bold run formats the line.
        text: model.text
        textFormat: Text.StyledText
        wrapMode: Text.Wrap
        color: Theme.listTextColor
        font.pixelSize: Theme.bodyFontSize
        Accessible.role: Accessible.ListItem
        Accessible.name: text
    }
}
