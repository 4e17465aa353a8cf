import QtQuick
import Halvex.Assets
import Halvex.Kit
import Halvex.Room
import Halvex.Shell

// The room as a screen of the navigator: the phone or the tablet view (by the form it was pushed
// with), bound to the application controller and the next speakers, with the asset windows over
// it. The view carries its own action bar, so the window's bar is hidden while this shows. Coming
// onto the stage enters the room under the screen name; the view's back sequence leaves it.
OrientingView {
    id: view

    property string screenName
    property string roomName
    property string form
    // The loaded room view (SmallRoomView or LargeRoomView: the same activate/deactivate/back).
    readonly property var room: roomLoader.item

    function goBack() {
        if (view.room)
            view.room.back()
    }

    // The back sequence's first step, before the room hears of the leaving.
    function closeAssets() {
        Shell.assets.closeAll()
    }
    // The back sequence has run (the asset windows closed, the session closed): the screen goes.
    function leave() {
        Shell.back()
    }

    objectName: "roomScreen"
    title: roomName

    onRoomChanged: {
        if (!view.room)
            return
        view.room.closeAssetsRequested.connect(view.closeAssets)
        view.room.backRequested.connect(view.leave)
    }
    onViewActivate: if (view.room) view.room.activate(view.screenName)
    onViewDeactivate: if (view.room) view.room.deactivate()

    // The app quits while the room shows: the same back sequence as the user's Leave.
    Connections {
        target: Shell
        function onLeaveRoomToQuit() {
            if (view.room)
                view.room.back()
            else
                Shell.leaveRoom()
        }
    }

    Loader {
        id: roomLoader
        anchors.fill: parent
        sourceComponent: view.form === "SmallRoomView" ? smallRoom : largeRoom
    }

    AssetWindowsLayer {
        anchors.fill: parent
        controller: Shell.assets
    }

    Component {
        id: smallRoom
        SmallRoomView {
            objectName: "smallRoomView"
            controller: Shell.controller
            nextSpeakers: SpeakerController.nextSpeakers
        }
    }
    Component {
        id: largeRoom
        LargeRoomView {
            objectName: "largeRoomView"
            controller: Shell.controller
            nextSpeakers: SpeakerController.nextSpeakers
        }
    }
}
