pragma ComponentBehavior: Bound
import QtQuick
import Halvex.Theme

// The bar meter: barCount rising bars, the first bandwidthInBars of them lit. 8 high; the bars rise
// from the bottom edge in steps of height / barCount, so the last one reaches above the top.
Item {
    id: root

    property int bandwidthInBars: 3
    property int barCount: 5
    property int barWidth: 3
    property int barGap: 2
    property color bandwidthColor: Theme.bandwidthBarColor
    property color nonBandwidthColor: Theme.bandwidthOffColor
    readonly property int step: Math.round(height / Math.max(1, barCount))

    width: (barWidth + barGap) * barCount
    height: 8

    Accessible.role: Accessible.Indicator
    Accessible.name: "Bandwidth"
    Accessible.description: bandwidthInBars + " of " + barCount + " bars"

    Repeater {
        model: root.barCount

        Rectangle {
            required property int index
            objectName: "bar" + index
            x: index * (root.barWidth + root.barGap)
            y: root.height - height
            width: root.barWidth
            height: (index + 1) * root.step
            antialiasing: false
            color: index < root.bandwidthInBars ? root.bandwidthColor : root.nonBandwidthColor
        }
    }
}
