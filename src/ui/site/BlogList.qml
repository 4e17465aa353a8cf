import QtQuick
import Halvex.Kit
import Halvex.Site

// The site's blog entries in the feed's order; covered by a spinner while disabled.
BusyListSkin {
    objectName: "blogList"
    model: HeroViewLogic.blogEntries
    delegate: BlogListItemRenderer {}
    Accessible.role: Accessible.List
    Accessible.name: "Blog entries"
}
