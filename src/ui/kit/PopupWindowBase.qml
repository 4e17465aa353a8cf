import QtQuick
import QtQuick.Templates as T
import Halvex.Kit

// A non-modal pop-up window that the user drags by pressing anywhere on it. It is kept inside the
// application window, while dragged and when the window changes size: a window pushed off the
// screen could never be reached again.
T.Popup {
    id: root

    property bool loading: true
    property bool roundBottomCorners: true
    property bool showBandwidthIndicator: false
    property string title
    // The level the meter shows (the video loader's last bitrate choice).
    property int bandwidthInBars: 3
    default property alias windowContent: skin.contentData
    // The skin is made here rather than inside the deferred contentItem so that its content group
    // can be the window's default property.
    readonly property PopupWindowSkinBase skin: PopupWindowSkinBase {
        id: skin
        title: root.title
        loading: root.loading
        roundBottomCorners: root.roundBottomCorners
        showBandwidthIndicator: root.showBandwidthIndicator
        bandwidthInBars: root.bandwidthInBars
        closed: !root.visible
        Accessible.role: Accessible.Window
        Accessible.name: root.title

        DragHandler {
            target: null
            property point start
            onActiveChanged: if (active) start = Qt.point(root.x, root.y)
            onTranslationChanged: if (active) root.moveTo(start.x + translation.x, start.y + translation.y)
        }
    }

    modal: false
    dim: false
    closePolicy: T.Popup.NoAutoClose
    padding: 0
    implicitWidth: skin.implicitWidth
    implicitHeight: skin.implicitHeight

    // Moves the window to (nx, ny) in its parent, keeping it inside the application window; a
    // window larger than the application keeps its top-left corner in view.
    function moveTo(nx, ny) {
        const area = root.parent
        if (!area || !area.Window.window) {
            x = nx
            y = ny
            return
        }
        const origin = area.mapFromItem(null, 0, 0)
        const maxX = origin.x + area.Window.width - width
        const maxY = origin.y + area.Window.height - height
        x = Math.max(origin.x, Math.min(nx, maxX))
        y = Math.max(origin.y, Math.min(ny, maxY))
    }

    function keepInside() {
        moveTo(x, y)
    }

    onWidthChanged: if (opened) keepInside()
    onHeightChanged: if (opened) keepInside()
    onOpened: keepInside()

    Connections {
        target: root.parent ? root.parent.Window : null
        function onWidthChanged() { root.keepInside() }
        function onHeightChanged() { root.keepInside() }
    }

    contentItem: skin
}
