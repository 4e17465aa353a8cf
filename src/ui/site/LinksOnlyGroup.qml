import QtQuick
import Halvex.Site

// The hero's four links in order; a link without a title is left out. Blue on tablets, the hero's
// text colour on phones.
Column {
    id: root

    property int maxChildWidth: 235
    readonly property var hero: HeroViewLogic.hero
    readonly property real linkWidth: Math.min(maxChildWidth, width - leftPadding - rightPadding)

    spacing: 15
    topPadding: 10
    leftPadding: 10
    rightPadding: 10
    Accessible.role: Accessible.List
    Accessible.name: "Links"

    Hyperlink {
        width: root.linkWidth
        text: root.hero ? root.hero.link1Title : ""
        url: root.hero ? root.hero.link1 : ""
        color: HeroViewLogic.linkColor
        visible: text !== ""
    }

    Hyperlink {
        width: root.linkWidth
        text: root.hero ? root.hero.link2Title : ""
        url: root.hero ? root.hero.link2 : ""
        color: HeroViewLogic.linkColor
        visible: text !== ""
    }

    Hyperlink {
        width: root.linkWidth
        text: root.hero ? root.hero.link3Title : ""
        url: root.hero ? root.hero.link3 : ""
        color: HeroViewLogic.linkColor
        visible: text !== ""
    }

    Hyperlink {
        width: root.linkWidth
        text: root.hero ? root.hero.link4Title : ""
        url: root.hero ? root.hero.link4 : ""
        color: HeroViewLogic.linkColor
        visible: text !== ""
    }
}
