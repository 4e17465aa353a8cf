import QtQuick
import QtMultimedia
import Halvex.Theme
import Halvex.Room

// The speaker area: the speaker's name, time left and next speaker over the video area, or the
// no-speaker picture when nobody speaks.
Rectangle {
    id: root

    property alias controller: stage.controller
    property alias nextSpeaker: stage.nextSpeaker
    readonly property SpeakerStage stage: stage

    color: Theme.dimColor
    clip: true
    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Speaker")

    SpeakerStage {
        id: stage
        videoSink: streamOutput.videoSink
        onPreviewLayoutRequested: stage.layoutPreview(root.width, root.height, root.Window.width, root.Window.height)
    }

    // Where the played stream or the camera preview is drawn.
    Item {
        id: videoArea
        objectName: "videoArea"
        anchors.fill: parent
        visible: stage.view !== SpeakerStage.NoSpeaker
        Accessible.role: Accessible.Animation
        Accessible.name: stage.view === SpeakerStage.Preview ? qsTr("Your camera") : qsTr("Speaker video")

        // The speaker's pictures, turned as the sender's "onVideoInfo" says.
        VideoOutput {
            id: streamOutput
            objectName: "streamVideo"
            anchors.fill: parent
            visible: stage.view === SpeakerStage.Stream
            fillMode: VideoOutput.PreserveAspectFit
            rotation: stage.streamSizing.targetRotation
        }
        Connections {
            target: stage.streamSizing
            function onChanged() {
                stage.streamSizing.calculate(root.width);
            }
        }
    }

    Column {
        id: noSpeaker
        objectName: "noSpeakerImage"
        anchors.centerIn: parent
        visible: stage.view === SpeakerStage.NoSpeaker
        spacing: Theme.screenSpacing
        Accessible.role: Accessible.Graphic
        Accessible.name: qsTr("Nobody is speaking")

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Theme.headerHeight * 2
            height: width
            radius: width / 2
            color: Theme.windowColor
            opacity: 0.5
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Nobody is speaking")
            color: Theme.headerTextColor
            font.pixelSize: Theme.bodyFontSize
        }
    }

    Column {
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: Theme.screenSpacing
        spacing: Theme.hairline

        Text {
            objectName: "speakerLabel"
            text: stage.speakerName
            textFormat: Text.PlainText
            color: Theme.headerTextColor
            font.pixelSize: Theme.headerFontSize
            font.bold: true
            style: Text.Outline
            styleColor: Theme.dimColor
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            objectName: "timeLabel"
            text: stage.timeText
            textFormat: Text.PlainText
            color: Theme.headerTextColor
            font.pixelSize: Theme.bodyFontSize
            style: Text.Outline
            styleColor: Theme.dimColor
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    Text {
        objectName: "nextSpeakerLabel"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Theme.screenSpacing
        visible: stage.nextSpeakerText !== ""
        text: stage.nextSpeakerText
        textFormat: Text.PlainText
        color: Theme.headerTextColor
        font.pixelSize: Theme.bodyFontSize
        style: Text.Outline
        styleColor: Theme.dimColor
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    RoomButton {
        objectName: "switchCameraButton"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Theme.screenSpacing
        visible: stage.switchCameraVisible
        text: qsTr("Switch Camera")
        onClicked: stage.switchCamera()
    }
}
