import QtQuick
import Halvex.Kit
import Halvex.Site
import Halvex.Theme

// The tablet page's content: the hero on the left; the links, the blog and the enter-room form on
// the right. Enter sends formAction with the typed name.
Item {
    id: root

    property string savedScreenName
    readonly property alias leftColumn: leftColumn
    readonly property alias rightColumn: rightColumn
    readonly property alias screenName: screenName

    signal formAction(string data)

    function enterRoom() {
        if (HeroViewLogic.checkScreenName(screenName.text))
            root.formAction(screenName.text)
    }

    Row {
        id: heroLayout
        anchors.fill: parent
        anchors.margins: Theme.pageMargin
        spacing: Theme.pageMargin

        HeroContainer {
            id: leftColumn
            width: (heroLayout.width - heroLayout.spacing) / 2
            height: Math.min(heroLayout.height, Math.max(implicitHeight, heroLayout.height / 2))
        }

        Column {
            id: rightColumn
            width: (heroLayout.width - heroLayout.spacing) / 2
            spacing: Theme.pageMargin

            Text {
                text: "Screen Name"
                textFormat: Text.PlainText
                font.pixelSize: Theme.bodyFontSize
                color: Theme.bodyTextColor
                Accessible.name: text
            }
            Flow {
                id: nameForm
                // In a narrow window (the desktop's default one) the button goes under the field,
                // so that the typed name stays readable.
                readonly property bool stacked: rightColumn.width < enterButton.implicitWidth * 2.5
                spacing: Theme.screenSpacing
                width: rightColumn.width
                MobileTextInputSkin {
                    id: screenName
                    objectName: "screenNameField"
                    width: nameForm.stacked ? rightColumn.width : rightColumn.width - enterButton.width - nameForm.spacing
                    text: root.savedScreenName
                    placeholderText: "Your screen name"
                    Accessible.name: "Screen name"
                    onTextEdited: root.savedScreenName = text
                    onAccepted: root.enterRoom()
                }
                TouchTextButton {
                    id: enterButton
                    text: "Enter Room"
                    onClicked: root.enterRoom()
                }
            }
            LinksPanel {
                visible: HeroViewLogic.hasLinks
            }
            TitlePanel {
                title: "Blog"
                width: rightColumn.width
                height: Math.max(160, heroLayout.height - y)
                BlogList {
                    anchors.fill: parent
                }
            }
        }
    }
}
