import QtQuick
import Halvex.Kit
import Halvex.Theme

// A list that, while disabled, lies under a veil with a spinner in its middle (the blog list
// waiting for its feed). The spinner turns only while the veil shows.
Item {
    id: skin

    property alias model: dataGroup.model
    property alias delegate: dataGroup.delegate
    // Styles.
    property bool borderVisible: Theme.listBorderVisible
    property color borderColor: Theme.listBorderColor
    property real borderAlpha: Theme.listBorderAlpha
    readonly property int inset: borderVisible ? 1 : 0
    readonly property alias dataGroup: dataGroup
    readonly property alias busyIndicator: busyIndicator

    implicitWidth: Theme.listMinimumWidth

    state: enabled ? "normal" : "disabled"
    states: [
        State { name: "normal" },
        State {
            name: "disabled"
            PropertyChanges { skin.opacity: Theme.disabledOpacity }
            PropertyChanges { obscureContentGroup.visible: true }
            PropertyChanges { busyGroup.visible: true }
        }
    ]

    Rectangle {
        id: border
        anchors.fill: parent
        visible: skin.borderVisible
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(skin.borderColor.r, skin.borderColor.g, skin.borderColor.b, skin.borderAlpha)
    }

    Rectangle {
        id: background
        anchors.fill: parent
        anchors.margins: skin.inset
        color: Theme.listBackgroundColor
    }

    ListView {
        id: dataGroup
        anchors.fill: parent
        anchors.margins: skin.inset
        clip: true
        boundsBehavior: Flickable.StopAtBounds
    }

    Rectangle {
        id: obscureContentGroup
        anchors.fill: parent
        visible: false
        color: Theme.listObscureColor
    }

    Column {
        id: busyGroup
        visible: false
        x: (skin.width - busyIndicator.width) / 2
        y: (skin.height - busyIndicator.height) / 2

        BusyIndicator {
            id: busyIndicator
            symbolColor: Theme.spinnerColor
            applicationDpi: Theme.applicationDpi
        }
    }
}
