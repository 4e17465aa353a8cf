import QtQuick
import Halvex.Theme

// The bordered container behind the hero description: a drop shadow under an optional background,
// the content area's border and the content group.
Item {
    id: skin

    // Styles: no background shows while backgroundColor is unset.
    property var backgroundColor: Theme.borderContainerBackgroundColor
    property real cornerRadius: Theme.borderContainerCornerRadius
    default property alias content: contentGroup.data
    readonly property alias contentGroup: contentGroup
    readonly property alias background: background

    implicitWidth: contentGroup.childrenRect.width + 2 * Theme.titlePanelPadding
    implicitHeight: contentGroup.childrenRect.height + 2 * Theme.titlePanelPadding

    state: enabled ? "normal" : "disabled"
    states: [
        State { name: "normal" },
        State {
            name: "disabled"
            PropertyChanges { skin.opacity: Theme.disabledOpacity }
        }
    ]

    // The shadow would show through a container without a background, so it goes with it.
    Rectangle {
        id: dropShadow
        visible: Theme.dropShadowVisible && background.visible
        x: Theme.dropShadowOffset
        y: Theme.dropShadowOffset
        width: skin.width
        height: skin.height
        radius: skin.cornerRadius
        color: Theme.dropShadowColor
    }

    Rectangle {
        id: background
        anchors.fill: parent
        visible: skin.backgroundColor !== undefined && skin.backgroundColor !== null
        radius: skin.cornerRadius
        color: visible ? skin.backgroundColor : "transparent"
    }

    Rectangle {
        id: contentAreaBorder
        anchors.fill: parent
        radius: skin.cornerRadius
        color: "transparent"
        border.width: Theme.hairline
        border.color: Theme.borderContainerBorderColor
    }

    Item {
        id: contentGroup
        anchors.fill: parent
        anchors.margins: Theme.titlePanelPadding
    }
}
