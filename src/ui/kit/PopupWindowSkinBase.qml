import QtQuick
import Halvex.Kit
import Halvex.Theme

// The pop-up window's look: a drop shadow, the framed window with its title and content group (a
// spinner over it while the window waits for its content), and the bandwidth meter in the title bar.
Item {
    id: skin

    property string title
    property bool loading: true
    property bool roundBottomCorners: true
    property bool showBandwidthIndicator: false
    property int bandwidthInBars: 3
    property bool closed: false
    property alias contentData: contentGroup.data
    readonly property alias contentGroup: contentGroup
    readonly property alias bandwidthIndicator: bandwidthIndicator
    readonly property alias busyIndicator: busyIndicator

    implicitWidth: Math.max(contentGroup.childrenRect.width, titleDisplay.implicitWidth) + 2 * Theme.popupWindowPadding
    implicitHeight: Theme.popupWindowTitleHeight + contentGroup.childrenRect.height + 2 * Theme.popupWindowPadding

    state: enabled ? (closed ? "closed" : "normal") : (closed ? "disabledAndClosed" : "disabled")
    states: [
        State { name: "normal" },
        State {
            name: "disabled"
            PropertyChanges { skin.opacity: Theme.disabledOpacity }
        },
        State { name: "closed" },
        State { name: "disabledAndClosed" }
    ]

    Rectangle {
        id: dropShadow
        visible: Theme.dropShadowVisible
        x: Theme.dropShadowOffset
        y: Theme.dropShadowOffset
        width: skin.width
        height: skin.height
        radius: Theme.popupWindowRadius
        color: Theme.dropShadowColor
    }

    Item {
        anchors.fill: parent

        Rectangle {
            id: frame
            anchors.fill: parent
            radius: Theme.popupWindowRadius
            color: Theme.popupWindowColor
            border.width: Theme.hairline
            border.color: Theme.popupWindowBorderColor
            // Square lower corners unless the window asks for round ones.
            Rectangle {
                visible: !skin.roundBottomCorners
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                height: frame.radius * 2
                color: frame.color
                border.width: frame.border.width
                border.color: frame.border.color
            }
        }

        Rectangle {
            id: titleBar
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: Theme.hairline }
            height: Theme.popupWindowTitleHeight - Theme.hairline
            radius: Theme.popupWindowRadius
            gradient: Gradient {
                GradientStop { position: 0; color: Theme.gradientTop }
                GradientStop { position: 1; color: Theme.gradientBottom }
            }

            Text {
                id: titleDisplay
                anchors { left: parent.left; right: bandwidthIndicator.left; verticalCenter: parent.verticalCenter }
                anchors.leftMargin: Theme.titlePanelPadding
                text: skin.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: Theme.messageTitleFontSize
                font.bold: true
                color: Theme.titlePanelTitleColor
                Accessible.role: Accessible.TitleBar
                Accessible.name: text
            }

            BandwidthIndicator {
                id: bandwidthIndicator
                anchors.right: parent.right
                anchors.rightMargin: Theme.bandwidthMeterMargin
                anchors.verticalCenter: parent.verticalCenter
                visible: skin.showBandwidthIndicator
                bandwidthInBars: skin.bandwidthInBars
                // White unlit bars would vanish on the light title bar.
                nonBandwidthColor: Theme.titlePanelBorderColor
            }
        }

        Item {
            id: contentGroup
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; top: titleBar.bottom }
            anchors.margins: Theme.popupWindowPadding
        }

        BusyIndicator {
            id: busyIndicator
            anchors.centerIn: contentGroup
            visible: skin.loading
            symbolColor: Theme.spinnerColor
            applicationDpi: Theme.applicationDpi
        }
    }
}
