pragma ComponentBehavior: Bound
import QtQuick
import Halvex.Theme
import Halvex.Room

// The members of one group, one row each with the member's state.
ListView {
    id: root

    property alias controller: members.controller
    property alias group: members.group

    clip: true
    model: MemberList {
        id: members
    }
    Accessible.role: Accessible.List

    delegate: Text {
        required property var model
        width: ListView.view.width
        text: model.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Theme.listTextColor
        font.pixelSize: Theme.bodyFontSize
        padding: Theme.hairline * 2
        Accessible.role: Accessible.ListItem
        Accessible.name: text
    }
}
