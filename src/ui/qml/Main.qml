import QtQuick
import QtQuick.Controls.Basic
import Halvex.Foundation

// The application window. For now it shows a placeholder first screen; the site list takes its place.
ApplicationWindow {
    id: window

    title: "Halvex"
    width: 400
    height: 720
    visible: true
    color: "#eef1f5"

    header: ToolBar {
        implicitHeight: 48
        background: Rectangle { color: "#1f3a5f" }
        Label {
            anchors.centerIn: parent
            text: "Halvex"
            textFormat: Text.PlainText
            color: "#ffffff"
            font.pixelSize: 18
            font.bold: true
            Accessible.name: text
        }
    }

    Column {
        objectName: "placeholderScreen"
        anchors.centerIn: parent
        spacing: 16

        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Live discussion rooms"
            textFormat: Text.PlainText
            font.pixelSize: 16
            color: "#334155"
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
