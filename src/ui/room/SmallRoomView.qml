pragma ComponentBehavior: Bound
import QtQuick
import Halvex.Kit
import Halvex.Theme
import Halvex.Room

// The room on phones. Portrait: the speaker area on the upper half, then the tabs (chat, members);
// landscape: the speaker area alone, without action bar (the window's back key still leaves). While
// the screen is disabled (leaving, covered, the device turning) the loading cover stands in for it.
Rectangle {
    id: root

    property QtObject controller
    property var nextSpeakers: []
    property int tab: 0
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

    // The keyboard and tab rules (for a caller or a test that needs to reach them).
    readonly property alias logic: logic

    enabled: flow.enabled

    color: Theme.windowColor
    state: width > height ? "landscape" : "portrait"
    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Room")

    states: [
        State {
            name: "portrait"
        },
        State {
            name: "landscape"
            PropertyChanges { actionBar.visible: false }
            PropertyChanges { content.visible: false }
            PropertyChanges { video.height: root.height }
        }
    ]

    RoomViewLogic {
        id: logic
        phone: true
        keyboardOpen: chatSend.keyboardOpen
        onScrollChatToBottom: chatOutput.scrollToBottom()
    }

    RoomScreenFlow {
        id: flow
        controller: root.controller
        phone: true
        stage: video.stage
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
                id: video
                objectName: "video"
                width: parent.width
                height: root.height / 2
                // Out of the layout while the iOS keyboard is open, so the chat stays in sight.
                visible: logic.speakerBoxInLayout
                controller: root.controller
                nextSpeaker: root.nextSpeakers.length > 0 ? root.nextSpeakers[0] : ""
            }
            Column {
                id: content
                width: parent.width
                height: root.height - actionBar.height - (video.visible ? video.height : 0)

                Row {
                    id: tabs
                    width: parent.width
                    height: Theme.headerHeight - Theme.screenSpacing
                    Repeater {
                        model: [qsTr("Chat"), qsTr("Members")]
                        delegate: RoomButton {
                            required property int index
                            required property string modelData
                            width: root.width / 2
                            height: Theme.headerHeight - Theme.screenSpacing
                            radius: 0
                            text: modelData
                            color: root.tab === index ? Theme.headerColor : Theme.dimColor
                            onClicked: {
                                root.tab = index;
                                logic.tabBarClicked(root.tab);
                            }
                        }
                    }
                }
                Item {
                    width: parent.width
                    height: parent.height - tabs.height

                    Column {
                        objectName: "chatContainer"
                        anchors.fill: parent
                        anchors.margins: Theme.screenSpacing / 2
                        spacing: Theme.screenSpacing / 2
                        visible: root.tab === 0
                        ChatOutputView {
                            id: chatOutput
                            objectName: "chatOutput"
                            width: parent.width
                            height: parent.height - chatSend.height - parent.spacing
                            controller: root.controller
                        }
                        ChatSendView {
                            id: chatSend
                            width: parent.width
                            controller: root.controller
                        }
                    }
                    Column {
                        id: memberPanels
                        objectName: "participantsContainer"
                        anchors.fill: parent
                        anchors.margins: Theme.screenSpacing / 2
                        visible: root.tab === 1
                        spacing: Theme.screenSpacing / 4
                        // What the three lists share below their titles. The administrators and the
                        // moderators are few: their lists are as tall as their rows (up to a third of
                        // this, then they scroll), and the participants take the rest.
                        readonly property real listsHeight: height - 2 * spacing - admins.titleHeight
                                                            - moderators.titleHeight - participants.titleHeight

                        MemberPanel {
                            id: admins
                            name: "admins"
                            title: qsTr("Administrators")
                            group: MemberList.Administrators
                            controller: root.controller
                            listHeight: Math.min(contentHeight, memberPanels.listsHeight / 3)
                        }
                        MemberPanel {
                            id: moderators
                            name: "moderators"
                            title: qsTr("Moderators")
                            group: MemberList.Moderators
                            controller: root.controller
                            listHeight: Math.min(contentHeight, memberPanels.listsHeight / 3)
                        }
                        MemberPanel {
                            id: participants
                            name: "participants"
                            title: qsTr("Participants")
                            group: MemberList.Participants
                            controller: root.controller
                            listHeight: Math.max(0, memberPanels.listsHeight - admins.listHeight
                                                        - moderators.listHeight)
                        }
                    }
                }
            }
        }
    }

    // One titled panel of the members tab: the group's title over its list.
    component MemberPanel: Column {
        id: panel
        property string name
        property alias title: heading.text
        property alias group: list.group
        property alias controller: list.controller
        property real listHeight
        readonly property real titleHeight: heading.height
        readonly property real contentHeight: list.contentHeight
        width: parent ? parent.width : 0

        Text {
            id: heading
            color: Theme.listTextColor
            font.pixelSize: Theme.bodyFontSize
            font.bold: true
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        MemberListView {
            id: list
            objectName: panel.name
            width: panel.width
            height: panel.listHeight
            Accessible.name: panel.title
        }
    }
}
