pragma ComponentBehavior: Bound

import QtQuick
import Halvex.Assets

// The layer over the room screen where the asset windows open: one AssetWindow per window of the
// controller (an Instantiator, since a pop-up is not an Item that a Repeater could hold).
Item {
    id: windowsLayer

    required property AssetsController controller

    Instantiator {
        model: windowsLayer.controller.windows
        delegate: AssetWindow {
            required property AssetPopupBase modelData
            model: modelData
            parent: windowsLayer
            bars: windowsLayer.controller.bandWidthBars
        }
    }
}
