import QtQuick
import Halvex.Theme
import Halvex.Room

// The room's action bar: back, then ask to speak and raise hand.
Rectangle {
    id: root

    property QtObject controller
    readonly property AskToSpeakButton askToSpeak: ask
    readonly property RaiseHandButton raiseHand: hand
    signal backClicked

    implicitHeight: Theme.headerHeight
    color: Theme.headerColor

    AskToSpeakButton {
        id: ask
        controller: root.controller
    }
    RaiseHandButton {
        id: hand
        controller: root.controller
    }

    Row {
        id: buttons
        // On a narrow bar the back button keeps its width and the other two share the rest.
        readonly property real widest: (width - backButton.width - 2 * spacing) / 2
        anchors.fill: parent
        anchors.margins: Theme.screenSpacing / 2
        spacing: Theme.screenSpacing / 2

        RoomButton {
            id: backButton
            objectName: "backButton"
            text: qsTr("Leave")
            onClicked: root.backClicked()
        }
        RoomButton {
            objectName: "askToSpeakBtn"
            width: Math.min(implicitWidth, buttons.widest)
            text: ask.text
            enabled: ask.enabled
            onClicked: ask.onClick()
        }
        RoomButton {
            objectName: "raiseHandBtn"
            width: Math.min(implicitWidth, buttons.widest)
            text: hand.text
            enabled: hand.enabled
            onClicked: hand.onClick()
        }
    }
}
