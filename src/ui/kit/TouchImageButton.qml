import QtQuick
import Halvex.Kit
import Halvex.Theme

// An icon-only button for touch screens. A press captures it until the next release anywhere or
// the loss of focus; only a release on the button clicks it, and a disabled button hears nothing.
// Each press sends one buttonDown().
Item {
    id: root

    // The style "icon".
    property url icon
    property bool captured: false
    property bool downNotified: false
    readonly property alias skin: skin

    signal buttonDown()
    signal clicked()

    // Called for a release on the captured button; nothing by default.
    function releaseHook() {
    }

    implicitWidth: Math.max(Theme.touchButtonMinimumSize, skin.implicitWidth)
    implicitHeight: Math.max(Theme.touchButtonMinimumSize, skin.implicitHeight)
    activeFocusOnTab: true

    state: !enabled ? "disabled" : captured ? "down" : "up"
    states: [
        State { name: "up" },
        State { name: "down" },
        State { name: "disabled" }
    ]

    Accessible.role: Accessible.Button
    Accessible.onPressAction: if (root.enabled) root.clicked()

    onCapturedChanged: {
        if (captured && !downNotified)
            buttonDown()
        downNotified = captured
    }
    onActiveFocusChanged: if (!activeFocus) captured = false
    onEnabledChanged: if (!enabled) captured = false

    TouchImageButtonSkin {
        id: skin
        anchors.fill: parent
        icon: root.icon
        skinState: root.state
    }

    MouseArea {
        id: area
        anchors.fill: parent
        onPressed: root.captured = true
        onReleased: {
            if (root.captured && area.containsMouse)
                root.releaseHook()
            root.captured = false
        }
        onCanceled: root.captured = false
        onClicked: root.clicked()
    }
}
