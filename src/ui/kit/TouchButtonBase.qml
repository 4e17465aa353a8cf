import QtQuick

// What every touch button of the kit does, whatever it shows: a press captures the button until the
// next release anywhere or the loss of focus; only a release on the button clicks it, a disabled
// button hears nothing, and each press sends one buttonDown(). A derived button adds its skin.
Item {
    id: root

    property bool captured: false
    property bool downNotified: false

    signal buttonDown()
    signal clicked()

    // Called for a release on the captured button; nothing by default.
    function releaseHook() {
    }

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

    MouseArea {
        id: area
        // Over the skin a derived button adds: the skin's parts take no pointer events.
        z: 1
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
