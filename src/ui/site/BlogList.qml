import QtQuick
import Halvex.Kit
import Halvex.Site
import Halvex.Foundation

// The site's blog entries in the feed's order; covered by a spinner while disabled.
BusyListSkin {
    id: root

    readonly property color linkColor: {
        void HeroViewLogic.hero
        return HeroViewLogic.linkColor(PlatformUtils.isPhone)
    }

    objectName: "blogList"
    model: HeroViewLogic.blogEntries
    delegate: BlogListItemRenderer {
        linkColor: root.linkColor
    }
    Accessible.role: Accessible.List
    Accessible.name: "Blog entries"
}
