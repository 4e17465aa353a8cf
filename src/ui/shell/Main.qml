import QtQuick
import QtQuick.Controls.Basic
import Halvex.Foundation
import Halvex.Kit
import Halvex.Theme

// The application window. For now it shows a placeholder first screen; the site list takes its place.
ApplicationWindow {
    id: window

    title: "Halvex"
    width: Theme.windowWidth
    height: Theme.windowHeight
    visible: true
    color: Theme.windowColor

    header: ToolBar {
        implicitHeight: Theme.headerHeight
        background: Rectangle { color: Theme.headerColor }
        Label {
            anchors.centerIn: parent
            text: "Halvex"
            textFormat: Text.PlainText
            color: Theme.headerTextColor
            font.pixelSize: Theme.headerFontSize
            font.bold: true
            Accessible.name: text
        }
    }

    Column {
        objectName: "placeholderScreen"
        anchors.centerIn: parent
        spacing: Theme.screenSpacing

        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Live discussion rooms"
            textFormat: Text.PlainText
            font.pixelSize: Theme.bodyFontSize
            color: Theme.bodyTextColor
            Accessible.name: text
        }
        Button {
            objectName: "showAlertButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Show an alert"
            Accessible.name: text
            onClicked: Alert.show("activeSitesEmptyResult", "defaultTitle", Alert.OK | Alert.CANCEL)
        }
        Button {
            objectName: "showMessageButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Show a message"
            Accessible.name: text
            onClicked: ViewUtils.displayMessage("Halvex", "Rooms, speakers and chat come next.")
        }
    }
}
