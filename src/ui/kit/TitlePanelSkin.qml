import QtQuick
import QtQuick.Layouts
import Halvex.Kit
import Halvex.Theme

// The title panel's look: a title bar in the theme's gradient over a bordered content area, with a
// drop shadow. Sizes follow the application DPI, read once; the corner radius and the shadow come
// from the theme.
Item {
    id: skin

    property string title
    property bool roundBottomCorners: true
    property bool borderVisible: true
    // The host's action buttons (a list of items), placed once.
    property var actionButtons: []
    property alias contentData: contentGroup.data
    readonly property alias titleBar: titleBar
    readonly property alias titleDisplay: titleDisplay
    readonly property alias contentGroup: contentGroup
    readonly property alias dropShadow: dropShadow

    readonly property int titleAreaHeight: DpiMetrics.titleAreaHeight(Theme.applicationDpi)
    readonly property int titleFontSize: DpiMetrics.titleFontSize(Theme.applicationDpi)
    // Once the host hides its border, the border stays gone.
    property int borderSize: DpiMetrics.titleBorderSize(Theme.applicationDpi)
    readonly property real cornerRadius: Theme.titlePanelCornerRadius
    readonly property bool dropShadowVisible: Theme.dropShadowVisible

    onBorderVisibleChanged: if (!borderVisible) borderSize = 0
    Component.onCompleted: {
        if (!borderVisible)
            borderSize = 0
        for (let i = 0; i < actionButtons.length; ++i) {
            if (actionButtons[i])
                actionButtons[i].parent = titleBar
        }
    }

    state: enabled ? "normal" : "disabled"
    states: [
        State { name: "disabled" },
        State { name: "normal" }
    ]

    // A rounded rectangle whose bottom corners are square unless asked otherwise.
    component Box: Rectangle {
        id: box
        property bool roundBottom: true
        Rectangle {
            visible: !box.roundBottom && box.radius > 0
            color: box.color
            border.width: box.border.width
            border.color: box.border.color
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: Math.min(box.radius * 2, box.height)
        }
    }

    Box {
        id: dropShadow
        visible: skin.dropShadowVisible
        x: Theme.dropShadowOffset
        y: Theme.dropShadowOffset
        width: skin.width
        height: skin.height
        radius: skin.cornerRadius
        roundBottom: skin.roundBottomCorners
        color: Theme.dropShadowColor
    }

    Box {
        id: contentAreaBackground
        anchors.fill: parent
        radius: skin.cornerRadius
        roundBottom: skin.roundBottomCorners
        color: Theme.titlePanelContentColor
        border.width: skin.borderSize
        border.color: Theme.titlePanelBorderColor
    }

    Rectangle {
        id: titleBarBackground
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: skin.titleAreaHeight
        radius: skin.cornerRadius
        border.width: skin.borderSize
        border.color: Theme.titlePanelBorderColor
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.gradientTop }
            GradientStop { position: 1; color: Theme.gradientBottom }
        }
        // Square lower corners where the bar meets the content area.
        Rectangle {
            id: titleBarBorder
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: Math.min(skin.cornerRadius, parent.height)
            color: Theme.gradientBottom
            Rectangle { width: skin.borderSize; height: parent.height; color: Theme.titlePanelBorderColor }
            Rectangle {
                anchors.right: parent.right
                width: skin.borderSize
                height: parent.height
                color: Theme.titlePanelBorderColor
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: skin.borderSize
                color: Theme.titlePanelBorderColor
            }
        }
    }

    RowLayout {
        id: titleBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        anchors.leftMargin: Theme.titlePanelPadding
        anchors.rightMargin: Theme.titlePanelPadding / 2
        height: skin.titleAreaHeight
        spacing: Theme.kitSpacing

        Text {
            id: titleDisplay
            Layout.fillWidth: true
            text: skin.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: skin.titleFontSize
            font.bold: true
            color: Theme.titlePanelTitleColor
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }

    Item {
        id: contentGroup
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; top: parent.top }
        anchors.leftMargin: skin.borderSize
        anchors.rightMargin: skin.borderSize
        anchors.topMargin: skin.roundBottomCorners ? skin.titleAreaHeight + 6 : skin.titleAreaHeight + skin.borderSize
        anchors.bottomMargin: skin.roundBottomCorners ? 1 + skin.cornerRadius : 1
    }
}
