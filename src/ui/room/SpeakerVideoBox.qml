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
        previewSink: localVideo.videoSink
        streamArea: Qt.size(videoArea.width, videoArea.height)
        onPreviewLayoutRequested: root.layoutPreview()
    }

    function layoutPreview() {
        stage.layoutPreview(root.width, root.height, root.Window.width, root.Window.height);
    }
    onWidthChanged: layoutPreview()
    onHeightChanged: layoutPreview()

    // Where the played stream or the camera preview is drawn.
    Item {
        id: videoArea
        objectName: "videoArea"
        anchors.fill: parent
        visible: stage.view !== SpeakerStage.NoSpeaker
        Accessible.role: Accessible.Animation
        Accessible.name: stage.view === SpeakerStage.Preview ? qsTr("Your camera") : qsTr("Speaker video")

        // The played stream as its sender's "onVideoInfo" lays it out: the parent box, the display
        // turned about its top-left corner and shifted back into the box, the surface inside.
        Item {
            id: streamParent
            objectName: "streamParent"
            anchors.centerIn: parent
            width: stage.streamSizing.targetParentWidth
            height: stage.streamSizing.targetParentHeight
            visible: stage.view === SpeakerStage.Stream

            Item {
                id: streamDisplay
                objectName: "streamDisplay"
                x: stage.streamSizing.targetX
                y: stage.streamSizing.targetY
                width: stage.streamSizing.targetChildWidth
                height: stage.streamSizing.targetChildHeight
                transformOrigin: Item.TopLeft
                rotation: stage.streamSizing.targetRotation

                VideoOutput {
                    id: streamOutput
                    objectName: "streamVideo"
                    width: stage.streamSizing.targetVideoWidth
                    height: stage.streamSizing.targetVideoHeight
                    fillMode: VideoOutput.PreserveAspectFit
                }
            }
        }

        // The user's own camera while the user speaks, laid out as the stage says (turned on a
        // phone held upright) and scaled down to fit the area where the layout is larger.
        Item {
            id: previewParent
            objectName: "previewParent"
            readonly property var layout: stage.previewLayout
            anchors.centerIn: parent
            width: layout.areaWidth ?? 0
            height: layout.areaHeight ?? 0
            scale: width > 0 && height > 0 ? Math.min(1, videoArea.width / width, videoArea.height / height) : 1
            visible: stage.view === SpeakerStage.Preview

            Item {
                objectName: "previewDisplay"
                x: previewParent.layout.x ?? 0
                y: previewParent.layout.y ?? 0
                width: previewParent.layout.width ?? 0
                height: previewParent.layout.height ?? 0
                transformOrigin: Item.TopLeft
                rotation: previewParent.layout.rotation ?? 0

                VideoOutput {
                    id: localVideo
                    objectName: "localVideo"
                    anchors.fill: parent
                    fillMode: VideoOutput.PreserveAspectFit
                }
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

    // Keeps the labels readable over any picture.
    Rectangle {
        objectName: "labelBacking"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: labels.height + 2 * Theme.screenSpacing
        visible: videoArea.visible
        color: Theme.headerColor
        opacity: 0.6
    }

    Column {
        id: labels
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
