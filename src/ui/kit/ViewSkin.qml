import QtQuick
import Halvex.Kit
import Halvex.Theme

// The screens' skin: while the screen is disabled a cover with a spinner and a loading label stands
// in for its content; an enabled screen shows its content over its background. It starts
// "disabled" and follows the screen's enabled state.
Item {
    id: skin

    property Item host: parent
    default property alias content: contentGroup.data
    readonly property alias contentGroup: contentGroup
    readonly property alias busyIndicator: busyIndicator
    readonly property alias loadingLabel: loadingLabel

    state: host && host.enabled ? "normal" : "disabled"
    states: [
        State {
            name: "disabled"
            PropertyChanges { contentGroup.visible: false }
            PropertyChanges { obscureContentGroup.visible: true }
            PropertyChanges { loadingGroup.visible: true }
        },
        State {
            name: "normal"
            PropertyChanges { contentBackground.visible: true }
        }
    ]

    Rectangle {
        id: contentBackground
        anchors.fill: parent
        visible: false
        color: Theme.viewBackgroundColor
    }

    Item {
        id: contentGroup
        anchors.fill: parent
    }

    Rectangle {
        id: obscureContentGroup
        anchors.fill: parent
        visible: false
        color: Theme.viewObscureColor
    }

    Item {
        id: loadingGroup
        anchors.fill: parent
        visible: false

        BusyIndicator {
            id: busyIndicator
            x: (skin.width - width) / 2
            y: skin.height / 2 - (height + loadingLabel.height)
            symbolColor: Theme.spinnerColor
            applicationDpi: Theme.applicationDpi
        }

        Text {
            id: loadingLabel
            x: (skin.width - width) / 2
            y: (skin.height - height) / 2
            text: "Loading..."
            textFormat: Text.PlainText
            font.pixelSize: Theme.loadingFontSize
            color: Theme.loadingTextColor
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
