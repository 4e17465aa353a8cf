import QtQuick
import Halvex.Kit
import Halvex.Shell
import Halvex.Theme

// Stands in for the room screens until they land: shows (and keeps) the room and the screen name
// it was opened with. Its back leaves the room.
OrientingView {
    id: view

    property string screenName
    property string roomName
    property string form

    signal back()

    function goBack() { view.back() }

    objectName: "roomScreen"
    title: roomName

    ViewSkin {
        anchors.fill: parent
        Column {
            anchors.centerIn: parent
            spacing: Theme.screenSpacing
            Text {
                objectName: "roomLabel"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Room: " + view.roomName
                textFormat: Text.PlainText
                font.pixelSize: Theme.heroTitleFontSize
                font.bold: true
                color: Theme.bodyTextColor
                Accessible.name: text
            }
            Text {
                objectName: "screenNameLabel"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Entering as " + view.screenName
                textFormat: Text.PlainText
                font.pixelSize: Theme.bodyFontSize
                color: Theme.bodyTextColor
                Accessible.name: text
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: view.form
                textFormat: Text.PlainText
                font.pixelSize: Theme.bodyFontSize - 2
                color: Theme.bodyTextColor
                Accessible.name: text
            }
        }
    }
}
