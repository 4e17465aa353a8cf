import QtQuick

// One tab: its label, the part of the screen it shows, and an optional icon.
QtObject {
    property string label
    property Item component
    property url icon
}
