import QtQuick
import Halvex.Foundation
import Halvex.Kit
import Halvex.Lobby
import Halvex.Theme

// The first screen: all active sites with a search, the recent sites, and About. Disabled (the
// loading view) until the sites arrive, at every activation.
OrientingView {
    id: view

    readonly property bool phone: PlatformUtils.isPhone
    readonly property int tab: tabs.selectedIndex
    readonly property var inputMethod: Qt.inputMethod

    signal openSitePage()

    function choose(row) {
        if (SitesViewLogic.chooseRow(row, view.tab))
            view.openPage()
    }
    function openPage() {
        searchGroup.visible = false
        view.openSitePage()
    }
    function notFound() {
        searchGroup.visible = false
        SitesViewLogic.showNotFound(function() {
            searchGroup.visible = true
            helpText.visible = true
        })
    }

    objectName: "sitesView"
    title: "Sites"
    enabled: false
    state: !phone ? "tablet" : width > height ? "landscape" : "portrait"

    onViewActivate: {
        view.enabled = false
        tabs.select(0)
        searchGroup.visible = true
        searchString.text = ""
        SitesViewLogic.activate()
    }

    Connections {
        target: SitesViewLogic
        enabled: view.onStage
        function onSitesArrived() { view.enabled = true }
    }
    Connections {
        target: view.inputMethod
        enabled: view.onStage && view.tab === 0
        function onVisibleChanged() {
            if (view.inputMethod.visible) {
                helpText.visible = false
            } else if (SitesViewLogic.searchTextLength > 0 && SitesViewLogic.siteCount === 0) {
                view.notFound()
            } else if (PlatformUtils.isAndroid) {
                helpText.visible = true
                if (SitesViewLogic.chooseOnlyMatch(view.tab))
                    view.openPage()
            }
        }
    }

    ViewSkin {
        anchors.fill: parent

        Item {
            id: pages
            readonly property bool side: view.state === "landscape"
            x: side ? tabArea.width : 0
            y: side ? 0 : tabArea.height
            width: view.width - x
            height: view.height - y

            Column {
                id: allGroup
                anchors.fill: parent
                anchors.margins: Theme.pageMargin
                spacing: Theme.screenSpacing

                Column {
                    id: searchGroup
                    width: parent.width
                    spacing: 4
                    MobileTextInputSkin {
                        id: searchString
                        width: parent.width
                        placeholderText: "Search sites"
                        Accessible.name: "Search sites"
                        onTextChanged: SitesViewLogic.search(text)
                        onAccepted: {
                            if (SitesViewLogic.chooseOnlyMatch(view.tab))
                                view.openPage()
                            else if (SitesViewLogic.searchTextLength > 0 && SitesViewLogic.siteCount === 0)
                                view.notFound()
                        }
                    }
                    Text {
                        id: helpText
                        width: parent.width
                        text: "Type the first letters of a room's name."
                        textFormat: Text.PlainText
                        font.pixelSize: Theme.bodyFontSize - 2
                        color: Theme.bodyTextColor
                        Accessible.name: text
                    }
                }
                ListView {
                    id: list
                    objectName: "allSitesList"
                    width: parent.width
                    height: allGroup.height - searchGroup.height - buttons.height - 2 * allGroup.spacing
                    clip: true
                    visible: SitesViewLogic.siteCount > 0
                    model: SitesViewLogic.sites
                    delegate: SiteListItemRenderer { onChosen: row => view.choose(row) }
                    Accessible.role: Accessible.List
                    Accessible.name: "All sites"
                }
                Row {
                    id: buttons
                    spacing: Theme.screenSpacing
                    TouchTextButton {
                        text: "Lounge"
                        onClicked: if (SitesViewLogic.chooseLounge()) view.openPage()
                    }
                    TouchTextButton {
                        text: "Tutorial"
                        onClicked: SitesViewLogic.openTutorial()
                    }
                }
            }

            ListView {
                id: recentList
                objectName: "recentSitesList"
                anchors.fill: parent
                anchors.margins: Theme.pageMargin
                clip: true
                visible: false
                // Only while its tab shows: hidden, a list view would still make its rows (and load
                // their logos) beside the all-sites list, before the first frame.
                model: visible ? SitesViewLogic.sites : null
                delegate: SiteListItemRenderer { onChosen: row => view.choose(row) }
                Accessible.role: Accessible.List
                Accessible.name: "Recent sites"
            }

            Column {
                id: about
                anchors.fill: parent
                anchors.margins: Theme.pageMargin * 2
                spacing: Theme.screenSpacing
                visible: false
                readonly property real textWidth: width * (view.phone ? 0.85 : 0.5)
                Text {
                    id: appName
                    text: SitesViewLogic.aboutName(AppDescriptor.name)
                    textFormat: Text.PlainText
                    font.pixelSize: Theme.heroTitleFontSize
                    font.bold: true
                    color: Theme.bodyTextColor
                    Accessible.name: text
                }
                Text {
                    id: appVersion
                    text: "Version " + AppDescriptor.versionLabel
                    textFormat: Text.PlainText
                    font.pixelSize: Theme.bodyFontSize
                    color: Theme.bodyTextColor
                    Accessible.name: text
                }
                Text {
                    id: appCopyright
                    width: about.textWidth
                    wrapMode: Text.Wrap
                    text: AppDescriptor.copyright
                    textFormat: Text.PlainText
                    font.pixelSize: Theme.bodyFontSize
                    color: Theme.bodyTextColor
                    Accessible.name: text
                }
                Text {
                    id: appDescription
                    width: about.textWidth
                    wrapMode: Text.Wrap
                    text: AppDescriptor.description
                    textFormat: Text.PlainText
                    font.pixelSize: Theme.bodyFontSize
                    color: Theme.bodyTextColor
                    Accessible.name: text
                }
            }
        }

        Item {
            id: tabArea
            readonly property bool side: view.state === "landscape"
            width: side ? 90 : view.width
            height: side ? view.height : Theme.tabBarHeight

            TabBar {
                id: tabs
                objectName: "btnBar"
                anchors.centerIn: parent
                width: tabArea.side ? view.height : view.width
                height: tabArea.side ? 90 : Theme.tabBarHeight
                rotation: tabArea.side ? 270 : 0
                items: [
                    TabBarMap { label: "All Sites"; component: allGroup },
                    TabBarMap { label: "Recent"; component: recentList },
                    TabBarMap { label: "About"; component: about }
                ]
                onSelectedIndexChanged: SitesViewLogic.selectTab(selectedIndex)
            }
        }
    }
}
