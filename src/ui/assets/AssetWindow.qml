import QtQuick
import QtMultimedia
import Halvex.Kit
import Halvex.Assets

// One asset window: the kit's draggable pop-up with the video surface or the image of its model
// (an AssetPopupBase made by the AssetsController). The model decides size, place and loading.
PopupWindowBase {
    id: root

    required property AssetPopupBase model
    property int bars: 0

    title: model.title
    loading: model.loading
    showBandwidthIndicator: model.showBandwidthIndicator
    bandwidthInBars: bars
    visible: model.opened && model.visible

    function follow() {
        moveTo(model.x, model.y)
    }
    Component.onCompleted: follow()
    Connections {
        target: root.model
        function onGeometryChanged() { root.follow() }
    }

    Item {
        implicitWidth: root.model.width
        implicitHeight: root.model.height

        VideoOutput {
            id: videoOutput
            objectName: "assetVideo"
            anchors.fill: parent
            visible: root.model.kind === "Video" && (root.model as VideoAssetPopup)?.videoVisible === true
            Component.onCompleted: {
                const video = root.model as VideoAssetPopup
                if (video)
                    video.attachSurface(videoOutput.videoSink)
            }
        }

        Image {
            id: image
            objectName: "assetImage"
            anchors.fill: parent
            visible: root.model.kind === "Image"
            source: visible ? root.model.url : ""
            fillMode: Image.PreserveAspectFit
            smooth: true
            onStatusChanged: {
                const picture = root.model as ImageAssetPopup
                if (picture && status === Image.Ready)
                    picture.setImageSize(image.sourceSize.width, image.sourceSize.height)
            }
        }
    }
}
