pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Halvex.Kit
import Halvex.Theme

// The tab bar's look: equal buttons side by side (the first, middle and last button factories),
// the selected one lit; the whole at half alpha when disabled.
Item {
    id: skin

    // The bar's TabBarMap items.
    property var items: []
    property int selectedIndex: -1
    readonly property alias dataGroup: dataGroup

    signal selected(int index)

    state: enabled ? "normal" : "disabled"
    states: [
        State { name: "normal" },
        State {
            name: "disabled"
            PropertyChanges { skin.opacity: Theme.disabledOpacity }
        }
    ]

    Rectangle {
        anchors.fill: parent
        color: Theme.tabBarColor
    }

    Row {
        id: dataGroup
        anchors.fill: parent

        Repeater {
            model: skin.items

            T.AbstractButton {
                id: button

                required property int index
                required property TabBarMap modelData
                readonly property bool hasIcon: String(modelData.icon) !== ""
                readonly property string factory: index === 0 ? "firstButton"
                                                              : index === skin.items.length - 1 ? "lastButton" : "middleButton"

                objectName: factory
                width: dataGroup.width / Math.max(1, skin.items.length)
                height: dataGroup.height
                checkable: false
                checked: index === skin.selectedIndex
                text: modelData.label
                Accessible.role: Accessible.PageTab
                Accessible.name: modelData.label
                onClicked: skin.selected(index)

                background: Rectangle {
                    // The first and last buttons have square corners like the middle ones.
                    radius: 0
                    color: button.down ? Theme.tabBarPressedColor
                                       : button.checked ? Theme.tabBarSelectedColor : Theme.tabBarColor
                    Rectangle {
                        visible: button.factory !== "lastButton"
                        anchors.right: parent.right
                        width: Theme.hairline
                        height: parent.height
                        color: Theme.tabBarDividerColor
                    }
                }

                contentItem: Column {
                    spacing: 2
                    topPadding: button.hasIcon ? 2 : 0
                    Image {
                        anchors.horizontalCenter: parent.horizontalCenter
                        visible: button.hasIcon
                        source: button.modelData.icon
                        width: Theme.tabBarIconSize
                        height: Theme.tabBarIconSize
                        fillMode: Image.PreserveAspectFit
                    }
                    Text {
                        width: parent.width
                        height: button.hasIcon ? implicitHeight : button.height
                        text: button.modelData.label
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.pixelSize: Theme.tabBarFontSize
                        font.bold: button.checked
                        color: button.checked ? Theme.tabBarSelectedTextColor : Theme.tabBarTextColor
                    }
                }
            }
        }
    }
}
