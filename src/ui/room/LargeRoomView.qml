pragma ComponentBehavior: Bound
import QtQuick
import Halvex.Kit
import Halvex.Theme
import Halvex.Room

// The room on tablets and desktops: the speaker area over the chat and the next speakers. While the
// screen is disabled (leaving, covered) the loading cover stands in for it.
Rectangle {
    id: root

    property QtObject controller
    // The names waiting after the speaker (the app binds the speaker controller's list).
    property var nextSpeakers: []
    // The navigator pops the screen when this comes.
    signal backRequested
    // The back sequence's first step: whoever shows the asset windows closes them all.
    signal closeAssetsRequested

    // The navigator's activation (with the screen name) and deactivation.
    function activate(screenName: string) {
        flow.activate(screenName);
    }
    function deactivate() {
        flow.deactivate();
    }
    // The Leave button's way out, also for the window's own back: the back sequence, then backRequested.
    function back() {
        flow.back();
    }

    // The chat's keyboard flag (`logic.onKeyboardActivate`: the entry above the chat lines).
    readonly property alias logic: logic

    enabled: flow.enabled

    color: Theme.windowColor
    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Room")

    RoomViewLogic {
        id: logic
        onScrollChatToBottom: chatOutput.scrollToBottom()
    }

    RoomScreenFlow {
        id: flow
        controller: root.controller
        phone: false
        stage: speakerPanel.stage
        askToSpeak: actionBar.askToSpeak
        raiseHand: actionBar.raiseHand
        onCloseAssetsRequested: root.closeAssetsRequested()
        onPopRequested: root.backRequested()
    }

    ViewSkin {
        anchors.fill: parent

        Column {
            anchors.fill: parent

            RoomActionBar {
                id: actionBar
                width: parent.width
                controller: root.controller
                onBackClicked: flow.back()
            }
            SpeakerVideoBox {
                id: speakerPanel
                objectName: "speakerPanel"
                width: parent.width
                height: (root.height - actionBar.height) / 2
                controller: root.controller
                nextSpeaker: root.nextSpeakers.length > 0 ? root.nextSpeakers[0] : ""
            }
            Row {
                width: parent.width
                height: root.height - actionBar.height - speakerPanel.height

                Item {
                    width: parent.width * 2 / 3
                    height: parent.height
                    TitlePanel {
                        objectName: "chatPanel"
                        title: qsTr("Chat")
                        Item {
                            anchors.fill: parent
                            anchors.margins: Theme.screenSpacing / 2
                            readonly property real gap: Theme.screenSpacing / 2
                            ChatOutputView {
                                id: chatOutput
                                objectName: "chatOutput"
                                y: logic.chatOutputFirst ? 0 : chatSend.height + parent.gap
                                width: parent.width
                                height: parent.height - chatSend.height - parent.gap
                                controller: root.controller
                            }
                            ChatSendView {
                                id: chatSend
                                objectName: "chatSend"
                                y: logic.chatOutputFirst ? parent.height - height : 0
                                width: parent.width
                                controller: root.controller
                            }
                        }
                    }
                }
                Item {
                    width: parent.width / 3
                    height: parent.height
                    TitlePanel {
                        objectName: "nextSpeakerPanel"
                        title: qsTr("Next Speakers")
                        ListView {
                            objectName: "nextSpeakerList"
                            anchors.fill: parent
                            anchors.margins: Theme.screenSpacing / 2
                            model: root.nextSpeakers
                            Accessible.role: Accessible.List
                            Accessible.name: qsTr("Next speakers")
                            delegate: Text {
                                required property string modelData
                                text: modelData
                                textFormat: Text.PlainText
                                color: Theme.listTextColor
                                font.pixelSize: Theme.bodyFontSize
                                Accessible.role: Accessible.ListItem
                                Accessible.name: modelData
                            }
                        }
                    }
                }
            }
        }
    }
}
