import QtQuick
import Halvex.Kit
import Halvex.Site

// The site page on tablets and desktops. Disabled on every activation until the hero request is
// answered; the navigator keeps it, so what the user typed survives a visit to the room.
OrientingView {
    id: view

    readonly property alias siteDetail: siteDetail

    signal enterRoom(string screenName)
    signal back()

    function goBack() { view.back() }

    objectName: "largeHeroView"
    title: HeroViewLogic.siteName !== "" ? HeroViewLogic.siteName : "Site"
    enabled: false

    Component.onCompleted: siteDetail.savedScreenName = HeroViewLogic.storedScreenName
    onViewActivate: {
        view.enabled = false
        HeroViewLogic.requestHero()
    }

    Connections {
        target: HeroViewLogic
        enabled: view.onStage
        function onDataRetrieved() { view.enabled = true }
    }

    ViewSkin {
        anchors.fill: parent
        HeroGroup {
            id: siteDetail
            anchors.fill: parent
            onFormAction: data => {
                view.enabled = false
                view.enterRoom(data)
            }
        }
    }
}
