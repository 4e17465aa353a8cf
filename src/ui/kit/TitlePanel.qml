import QtQuick
import Halvex.Kit

// A panel with a title bar and optional action buttons (touch buttons, placed once when the panel is
// made). It fills its parent; what is declared inside it goes into the skin's content group.
Item {
    id: root

    property string title
    property bool roundBottomCorners: true
    property list<Item> actionButtons
    property bool borderVisible: true
    default property alias content: skin.contentData
    readonly property alias skin: skin

    width: parent ? parent.width : implicitWidth
    height: parent ? parent.height : implicitHeight

    Accessible.role: Accessible.Grouping
    Accessible.name: title

    TitlePanelSkin {
        id: skin
        anchors.fill: parent
        title: root.title
        roundBottomCorners: root.roundBottomCorners
        borderVisible: root.borderVisible
        actionButtons: root.actionButtons
    }
}
