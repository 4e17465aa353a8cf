import QtQuick
import Halvex.Lobby
import Halvex.Theme

// One site of the list: its logo, its name and its description's first line.
Rectangle {
    id: root

    required property var modelData
    required property int index
    readonly property string message: modelData ? SitesViewLogic.siteDescription(modelData.siteDescription) : ""

    signal chosen(int index)

    width: ListView.view ? ListView.view.width : implicitWidth
    height: Theme.siteRowHeight
    color: tap.pressed ? Theme.tabBarPressedColor : Theme.listBackgroundColor
    Accessible.role: Accessible.ListItem
    Accessible.name: modelData ? modelData.siteName : ""
    Accessible.onPressAction: root.chosen(root.index)

    Image {
        id: logo
        x: Theme.listRowPadding
        anchors.verticalCenter: parent.verticalCenter
        width: Theme.siteLogoSize
        height: Theme.siteLogoSize
        sourceSize.width: Theme.siteLogoSize * 2
        fillMode: Image.PreserveAspectFit
        source: root.modelData ? root.modelData.logoUrl : ""
    }
    Column {
        anchors.left: logo.right
        anchors.leftMargin: Theme.listRowPadding
        anchors.right: parent.right
        anchors.rightMargin: Theme.listRowPadding
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            width: parent.width
            text: root.modelData ? root.modelData.siteName : ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: Theme.bodyFontSize
            font.bold: true
            color: Theme.siteRowTextColor
        }
        Text {
            width: parent.width
            visible: root.message !== ""
            text: root.message
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: Theme.bodyFontSize - 2
            color: Theme.siteRowMessageColor
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: Theme.hairline
        color: Theme.listRuleColor
    }
    MouseArea {
        id: tap
        anchors.fill: parent
        onClicked: root.chosen(root.index)
    }
}
