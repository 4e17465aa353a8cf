import QtQuick
import Halvex.Kit
import Halvex.Site

// The links under a title bar.
TitlePanel {
    title: "Links"
    width: parent ? parent.width : implicitWidth
    height: links.implicitHeight + 44
    LinksOnlyGroup {
        id: links
        width: parent ? parent.width : implicitWidth
    }
}
