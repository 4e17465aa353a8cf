import QtQuick
import Halvex.Kit
import Halvex.Theme
import Halvex.Create

// The create-your-room screen: name the site, take or edit the suggested room address, save. The
// logic (CreateSiteLogic) checks and saves; the navigator pops to the first screen when it is done.
OrientingView {
    id: screen

    // The social-login user record the screen was pushed with.
    property var userRecord: ({})
    // Asks the navigator to pop to its first screen (after a save, or back).
    signal popToFirstView()
    readonly property alias logic: logic

    title: "Create Your Room"
    enabled: logic.active
    Component.onCompleted: logic.activate(userRecord)

    CreateSiteLogic {
        id: logic
        busyTarget: content
        onPopToFirstView: screen.popToFirstView()
    }

    ViewSkin {
        anchors.fill: parent

        // The action bar stays usable while the busy mark disables the content.
        Rectangle {
            id: actionBar
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: Theme.headerHeight
            color: Theme.headerColor

            ActionTextButton {
                objectName: "backButton"
                text: "Back"
                anchors { left: parent.left; leftMargin: Theme.screenSpacing; verticalCenter: parent.verticalCenter }
                onClicked: logic.back()
            }
            Text {
                anchors.centerIn: parent
                text: screen.title
                color: Theme.headerTextColor
                font.pixelSize: Theme.headerFontSize
            }
            ActionTextButton {
                objectName: "saveButton"
                text: "Save"
                enabled: !logic.busy
                anchors { right: parent.right; rightMargin: Theme.screenSpacing; verticalCenter: parent.verticalCenter }
                onClicked: logic.save()
            }
        }

        Column {
            id: content
            anchors { left: parent.left; right: parent.right; top: actionBar.bottom; margins: Theme.screenSpacing }
            spacing: Theme.screenSpacing

            Text {
                objectName: "intro"
                width: parent.width
                text: logic.intro
                wrapMode: Text.WordWrap
                color: Theme.bodyTextColor
                font.pixelSize: Theme.bodyFontSize
            }
            Text {
                text: "Site name"
                color: Theme.bodyTextColor
                font.pixelSize: Theme.bodyFontSize
            }
            MobileTextInputSkin {
                objectName: "sitename"
                width: parent.width
                placeholderText: "My Room"
                text: logic.siteNameText
                onTextEdited: logic.siteNameText = text
            }
            ActionTextButton {
                objectName: "suggestButton"
                text: "Suggest"
                onClicked: logic.suggest()
            }
            Text {
                objectName: "fbURL"
                text: "Room address"
                color: Theme.bodyTextColor
                font.pixelSize: Theme.bodyFontSize
            }
            MobileTextInputSkin {
                objectName: "roomName"
                width: parent.width
                placeholderText: "myroom"
                text: logic.roomNameText
                onTextEdited: logic.roomNameText = text
            }
            Text {
                objectName: "brevantURL"
                width: parent.width
                text: logic.roomNameText.length > 0 ? "Visitors reach it as " + logic.roomNameText.toLowerCase() : ""
                color: Theme.bodyTextColor
                font.pixelSize: Theme.bodyFontSize
                elide: Text.ElideRight
            }
            Text {
                objectName: "mobileName"
                text: logic.savedScreenName.length > 0 ? "Signed in as " + logic.savedScreenName : ""
                color: Theme.bodyTextColor
                font.pixelSize: Theme.bodyFontSize
            }
        }
    }
}
