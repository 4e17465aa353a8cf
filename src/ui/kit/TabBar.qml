import QtQuick
import Halvex.Foundation
import Halvex.Kit
import Halvex.Theme

// A tab bar that shows one part of a screen per tab: the tab's component shows and every other
// one is hidden (and so leaves its layout). It selects initialViewIndex once, when it is made, and
// follows the user's selections after that.
Item {
    id: root

    property list<TabBarMap> items
    property int initialViewIndex: 0
    property int selectedIndex: -1
    readonly property alias skin: skin

    implicitWidth: skin.implicitWidth
    implicitHeight: Theme.tabBarHeight

    function applySelection(k) {
        if (k < 0)
            return
        for (let i = 0; i < items.length; ++i) {
            const part = items[i].component
            if (part)
                part.visible = i === k
        }
    }

    function select(k) {
        selectedIndex = k
        applySelection(k)
    }

    Component.onCompleted: {
        Assert.assertTrue(parent !== null, "The direct parent component must define a view state for each button.")
        Assert.assertTrue(items.length > 0, "Forgot to add buttons to me.")
        select(initialViewIndex)
    }

    NavBarSkin {
        id: skin
        anchors.fill: parent
        items: root.items
        selectedIndex: root.selectedIndex
        onSelected: index => root.select(index)
    }
}
