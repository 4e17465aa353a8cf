import QtQuick
import Halvex.Site
import Halvex.Theme

// One blog entry: its title as a link to the entry.
Rectangle {
    id: root

    required property var modelData
    required property int index
    // Blue on tablets, the hero's text colour on phones.
    property color linkColor: HeroViewLogic.linkColor

    width: ListView.view ? ListView.view.width : implicitWidth
    height: Math.max(Theme.listRowHeight, link.implicitHeight + 2 * Theme.listRowPadding)
    color: index % 2 ? Theme.listBackgroundColor : Qt.darker(Theme.listBackgroundColor, 1.03)

    Hyperlink {
        id: link
        x: Theme.listRowPadding
        anchors.verticalCenter: parent.verticalCenter
        width: root.width - 2 * Theme.listRowPadding
        text: root.modelData ? root.modelData.title : ""
        url: root.modelData ? root.modelData.link : ""
        color: root.linkColor
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: Theme.hairline
        color: Theme.listRuleColor
    }
}
