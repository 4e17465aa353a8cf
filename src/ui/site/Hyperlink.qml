import QtQuick
import Halvex.Site
import Halvex.Theme

// A clickable text link: blue and underlined unless told otherwise, at most three lines.
Text {
    id: root

    property string url

    color: Theme.linkColor
    font.underline: true
    font.pixelSize: Theme.bodyFontSize
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    maximumLineCount: 3
    elide: Text.ElideRight
    Accessible.role: Accessible.Link
    Accessible.name: text
    Accessible.onPressAction: HeroViewLogic.openLink(root.url)

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: HeroViewLogic.openLink(root.url)
    }
}
