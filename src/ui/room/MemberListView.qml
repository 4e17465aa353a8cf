pragma ComponentBehavior: Bound
import QtQuick
import Halvex.Theme
import Halvex.Room

// The members of one group, one row each with the member's state. A tap selects a row (the
// participants' selection goes to the session's member selection); the administrators' rows draw no
// selection background.
ListView {
    id: root

    property alias controller: members.controller
    property alias group: members.group
    readonly property alias selectedRow: members.selectedRow

    clip: true
    currentIndex: members.selectedRow
    highlightFollowsCurrentItem: false
    model: MemberList {
        id: members
    }
    Accessible.role: Accessible.List

    delegate: Rectangle {
        id: row
        required property var model
        required property int index
        readonly property bool selected: ListView.isCurrentItem
        width: ListView.view.width
        height: label.implicitHeight
        color: selected && members.group !== MemberList.Administrators ? Theme.dimColor : "transparent"
        Accessible.role: Accessible.ListItem
        Accessible.name: label.text
        Accessible.selected: selected

        Text {
            id: label
            width: parent.width
            text: row.model.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.listTextColor
            font.pixelSize: Theme.bodyFontSize
            padding: Theme.hairline * 2
        }
        TapHandler {
            onTapped: members.select(row.index)
        }
    }
}
