import QtQuick
import QtQuick.Templates as T
import Halvex.Kit
import Halvex.Lobby
import Halvex.Shell
import Halvex.Theme

// The application window: the action bar and the screen navigator. The shell says which screens
// come and go; each screen asks the shell for its moves.
T.ApplicationWindow {
    id: window

    readonly property alias navigator: navigator
    // The screen on top, untyped: every screen has a title and a goBack().
    readonly property var current: navigator.currentItem

    title: "Halvex"
    visible: true
    color: Theme.windowColor

    // Only the first screen is compiled with the window: the site pages and the room (with the
    // media modules it pulls in) load when they are first shown, so the site list is drawn sooner.
    readonly property var laterScreens: ({
        "SmallHeroView": "qrc:/qt/qml/Halvex/Site/SmallHeroView.qml",
        "LargeHeroView": "qrc:/qt/qml/Halvex/Site/LargeHeroView.qml",
        "Room": "qrc:/qt/qml/Halvex/Shell/RoomScreen.qml"
    })
    property var loadedScreens: ({})

    function componentFor(screen) {
        if (screen === "SitesView")
            return sitesView
        const key = laterScreens[screen] !== undefined ? screen : "Room"
        let component = loadedScreens[key]
        if (!component) {
            component = Qt.createComponent(laterScreens[key])
            if (component.status === Component.Error)
                console.error("screen", screen, "did not load:", component.errorString())
            loadedScreens[key] = component
        }
        return component
    }

    header: T.ToolBar {
        objectName: "actionBar"
        // The room screen carries its own bar (Leave, Ask to Speak, Raise Hand).
        visible: !(navigator.currentItem && navigator.currentItem.objectName === "roomScreen")
        implicitHeight: Shell.actionBarHeight > 0 ? Shell.actionBarHeight : Theme.headerHeight
        background: Rectangle { color: Theme.headerColor }
        TouchTextButton {
            id: backButton
            objectName: "backButton"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            // Inside the bar, also the low one of iOS phones.
            height: Math.min(implicitHeight, parent.height)
            visible: navigator.currentItem !== null && navigator.currentItem.objectName !== "sitesView"
            text: "Back"
            flat: true
            onClicked: if (window.current) window.current.goBack()
        }
        T.Label {
            anchors.centerIn: parent
            text: window.current && window.current.title ? window.current.title : "Halvex"
            textFormat: Text.PlainText
            color: Theme.headerTextColor
            font.pixelSize: Theme.headerFontSize
            font.bold: true
            Accessible.name: text
        }
    }

    T.StackView {
        id: navigator
        objectName: "navigator"
        anchors.fill: parent

        // The device's back key and Escape: the same way back as the bar's Back, also on the screens
        // that hide the bar (the room, whose phone form in landscape shows no bar of its own either).
        // Held by the navigator, not the window, so that a modal alert over the screens blocks it: the
        // key then answers the alert (its own shortcut) and never leaves the screen beneath.
        Shortcut {
            objectName: "backKey"
            sequences: ["Esc", "Back"]
            enabled: window.current !== null && window.current.objectName !== "sitesView"
            onActivated: window.current.goBack()
        }

        // Screens change at once: no transition runs a timer of its own.
        pushEnter: null
        pushExit: null
        popEnter: null
        popExit: null
        replaceEnter: null
        replaceExit: null
    }

    function pushScreen(screen, data) {
        const properties = {}
        if (screen === "SmallRoomView" || screen === "LargeRoomView") {
            properties.screenName = String(data)
            properties.roomName = Shell.currentRoom()
            properties.form = screen
        }
        const item = navigator.push(window.componentFor(screen), properties)
        if (!item)
            return
        if (screen === "SmallHeroView") {
            item.enterRoom.connect(name => Shell.enterRoom(name))
            item.back.connect(() => Shell.popToFirst())
        } else if (screen === "LargeHeroView") {
            item.enterRoom.connect(name => Shell.enterRoom(name))
            item.back.connect(() => Shell.back())
        }
    }

    Connections {
        target: Shell
        function onPushScreen(screen, data) { window.pushScreen(screen, data) }
        function onPopScreens(count) {
            // StackView keeps its last item on pop(): the history's first screen goes by clear().
            if (count >= navigator.depth) {
                navigator.clear(T.StackView.Immediate)
                return
            }
            for (let i = 0; i < count; ++i)
                navigator.pop(T.StackView.Immediate)
        }
    }

    Component {
        id: sitesView
        SitesView { onOpenSitePage: Shell.openSitePage() }
    }
    Component.onCompleted: {
        // Sized once: the theme's one change signal must not resize a window the user sized.
        width = Theme.windowWidth
        height = Theme.windowHeight
        // A launch link may have opened its room before the window was made.
        const screens = Shell.screens
        for (let i = 0; i < screens.length; ++i)
            window.pushScreen(screens[i], Shell.dataAt(i))
        Shell.stageReady(window)
    }
}
