import QtQuick
import QtQuick.Templates as T
import Halvex.Theme

// A single-line text input, 36 high, whose prompt (shown while it is empty) is centred vertically in
// the padded area.
T.TextField {
    id: control

    readonly property alias promptDisplay: promptDisplay
    readonly property real paddedWidth: Math.max(0, width - leftPadding - rightPadding)
    readonly property real paddedHeight: Math.max(0, height - topPadding - bottomPadding)

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding, promptDisplay.implicitWidth + leftPadding + rightPadding)
    implicitHeight: Theme.textInputHeight
    padding: Theme.textInputPadding
    verticalAlignment: TextInput.AlignVCenter
    font.pixelSize: Theme.textInputFontSize
    color: Theme.textInputTextColor
    selectionColor: Theme.textInputFocusColor
    selectedTextColor: Theme.textInputColor
    Accessible.name: placeholderText

    Text {
        id: promptDisplay
        x: control.leftPadding
        y: Math.round(0.5 * (control.paddedHeight - height)) + control.topPadding
        width: control.paddedWidth
        text: control.placeholderText
        textFormat: Text.PlainText
        font: control.font
        color: Theme.textInputPromptColor
        elide: Text.ElideRight
        visible: !control.length && !control.preeditText
    }

    background: Rectangle {
        radius: Theme.textInputRadius
        color: Theme.textInputColor
        border.width: control.activeFocus ? 2 * Theme.hairline : Theme.hairline
        border.color: control.activeFocus ? Theme.textInputFocusColor : Theme.textInputBorderColor
    }
}
