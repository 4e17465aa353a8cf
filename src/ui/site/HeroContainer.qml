import QtQuick
import Halvex.Site
import Halvex.Theme

// The hero panel: logo and site name in its header, the photo, the welcome text and the
// description, on the hero's background colour.
Rectangle {
    id: root

    readonly property var hero: HeroViewLogic.hero
    readonly property alias headerArea: headerArea

    objectName: "heroContainer"
    color: Theme.heroBackgroundColor
    radius: Theme.borderContainerCornerRadius
    border.color: Theme.borderContainerBorderColor
    implicitHeight: column.implicitHeight + 2 * Theme.pageMargin
    Accessible.role: Accessible.Grouping
    Accessible.name: "Site"

    Column {
        id: column
        x: Theme.pageMargin
        y: Theme.pageMargin
        width: root.width - 2 * Theme.pageMargin
        spacing: Theme.screenSpacing

        Row {
            id: headerArea
            spacing: Theme.screenSpacing
            Image {
                width: Theme.siteLogoSize
                height: Theme.siteLogoSize
                fillMode: Image.PreserveAspectFit
                source: root.hero ? root.hero.logoSource : ""
                visible: source != ""
                Accessible.role: Accessible.Graphic
                Accessible.name: "Logo"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: column.width - (headerArea.children[0].visible ? Theme.siteLogoSize + headerArea.spacing : 0)
                wrapMode: Text.Wrap
                text: root.hero ? root.hero.siteName : HeroViewLogic.siteName
                textFormat: Text.PlainText
                font.pixelSize: Theme.heroTitleFontSize
                font.bold: true
                color: Theme.heroTextColor
                Accessible.name: text
            }
        }
        Image {
            width: Math.min(column.width, Theme.heroPictureSize * 2)
            height: Theme.heroPictureSize
            fillMode: Image.PreserveAspectFit
            horizontalAlignment: Image.AlignLeft
            source: root.hero ? root.hero.photoSource : ""
            visible: source != ""
            Accessible.role: Accessible.Graphic
            Accessible.name: "Picture"
        }
        Text {
            width: column.width
            text: root.hero ? root.hero.welcomeText : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Theme.bodyFontSize
            font.bold: true
            color: Theme.heroTextColor
            visible: text !== ""
            Accessible.name: text
        }
        Text {
            width: column.width
            text: root.hero ? root.hero.siteDescription : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Theme.bodyFontSize
            color: Theme.heroTextColor
            visible: text !== ""
            Accessible.name: text
        }
    }
}
