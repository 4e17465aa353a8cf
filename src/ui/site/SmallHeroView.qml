import QtQuick
import Halvex.Foundation
import Halvex.Kit
import Halvex.Site
import Halvex.Theme

// The site page on phones: three tabs (the site with the enter-room form, its blog, its links).
OrientingView {
    id: view

    property string savedScreenName
    readonly property alias screenName: screenName

    signal enterRoom(string screenName)
    signal back()

    function goBack() { view.back() }
    function enter() {
        HeroViewLogic.closeSessionIfOpen()
        if (!HeroViewLogic.checkScreenName(screenName.text))
            return
        view.enabled = false
        view.savedScreenName = screenName.text
        screenName.text = ""
        view.enterRoom(view.savedScreenName)
    }

    objectName: "smallHeroView"
    title: HeroViewLogic.siteName !== "" ? HeroViewLogic.siteName : "Site"
    enabled: false
    state: width > height ? "landscape" : "portrait"

    onViewActivate: {
        screenName.text = HeroViewLogic.storedScreenName
        HeroViewLogic.requestHero()
    }

    Connections {
        target: HeroViewLogic
        enabled: view.onStage
        function onDataRetrieved() {
            nameLabel.text = PlatformUtils.isPhone ? "Name:" : "Screen Name"
            view.enabled = true
        }
    }

    ViewSkin {
        anchors.fill: parent

        Item {
            id: pages
            x: view.state === "landscape" ? tabs.height : 0
            width: view.width - x
            height: view.state === "landscape" ? view.height : view.height - tabs.height

            Flickable {
                id: scroller
                anchors.fill: parent
                contentHeight: sitesGroup.implicitHeight + 2 * Theme.pageMargin
                clip: true

                Column {
                    id: sitesGroup
                    x: Theme.pageMargin
                    y: Theme.pageMargin
                    width: scroller.width - 2 * Theme.pageMargin
                    spacing: Theme.pageMargin

                    HeroContainer {
                        width: sitesGroup.width
                        height: implicitHeight
                    }
                    Row {
                        spacing: Theme.screenSpacing
                        Text {
                            id: nameLabel
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Name:"
                            textFormat: Text.PlainText
                            font.pixelSize: Theme.bodyFontSize
                            color: Theme.bodyTextColor
                            Accessible.name: text
                        }
                        MobileTextInputSkin {
                            id: screenName
                            objectName: "screenNameField"
                            width: sitesGroup.width - nameLabel.width - parent.spacing
                            placeholderText: "Your screen name"
                            Accessible.name: "Screen name"
                            onAccepted: view.enter()
                        }
                    }
                    TouchTextButton {
                        width: sitesGroup.width
                        text: "Enter Room"
                        onClicked: view.enter()
                    }
                }
            }

            BlogList {
                id: blogsGroup
                anchors.fill: parent
                visible: false
            }

            LinksOnlyGroup {
                id: linksGroup
                anchors.fill: parent
                visible: false
            }
        }

        Item {
            id: tabArea
            x: 0
            y: view.state === "landscape" ? 0 : view.height - tabs.height
            width: view.state === "landscape" ? tabs.height : view.width
            height: view.state === "landscape" ? view.height : tabs.height

            TabBar {
                id: tabs
                anchors.centerIn: parent
                width: view.state === "landscape" ? view.height : view.width
                height: Math.max(Theme.tabBarHeight, Math.round(view.height * 0.1))
                rotation: view.state === "landscape" ? 270 : 0
                items: [
                    TabBarMap { label: "Site"; component: scroller },
                    TabBarMap { label: "Blog"; component: blogsGroup },
                    TabBarMap { label: "Links"; component: linksGroup }
                ]
            }
        }
    }
}
