import QtQuick
import Halvex.Site
import Halvex.Foundation

// The hero's four links in order; a link without a title is left out.
Column {
    id: root

    property int maxChildWidth: 235
    readonly property var hero: HeroViewLogic.hero
    readonly property color linkColor: {
        void HeroViewLogic.hero
        return HeroViewLogic.linkColor(PlatformUtils.isPhone)
    }

    spacing: 15
    topPadding: 10
    leftPadding: 10
    rightPadding: 10
    Accessible.role: Accessible.List
    Accessible.name: "Links"

    Repeater {
        model: 4
        Hyperlink {
            required property int index
            readonly property string title: root.hero ? root.hero["link" + (index + 1) + "Title"] : ""
            width: Math.min(root.maxChildWidth, root.width - 20)
            text: title
            url: root.hero ? root.hero["link" + (index + 1)] : ""
            color: root.linkColor
            visible: title !== ""
        }
    }
}
