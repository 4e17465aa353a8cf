/*
 * Holds a sender's description of its picture, turns it into a metadata object and back, and works
 * out how to place the picture upright in a box of a given width. A received message comes in
 * through invoke() to onVideoInfo(), which stores the fields and notifies listeners. The target
 * values do not follow by themselves: calculate() has to be called after the fields change.
 */
#include "ui/room/NetStreamSizeInfo.h"

#include "foundation/util/PlatformUtils.h"
#include "platform/core/Logging.h"

#include <algorithm>
#include <cmath>

using foundation::util::PlatformUtils;
using platform::amf::Value;

namespace ui::room {

namespace {
// A field that is missing or not a number reads as 0.
int intField(const Value& info, const char* name) {
    const Value v = info[name];
    return v.isNumber() ? v.toInt() : 0;
}

// Only the number 1 sets a flag; a missing field, a value that is not a number, or another number
// such as 2 reads as false.
bool flagField(const Value& info, const char* name) {
    const Value v = info[name];
    return v.isNumber() && v.toDouble() == 1;
}
} // namespace

NetStreamSizeInfo::NetStreamSizeInfo(int streamWidth, int streamHeight, bool streamIsPortrait,
                                     int streamPlatform, bool streamIsDefaultCamera, QObject* parent)
    : QObject(parent), m_streamWidth(streamWidth), m_streamHeight(streamHeight),
      m_streamIsPortrait(streamIsPortrait), m_streamPlatform(streamPlatform),
      m_streamIsDefaultCamera(streamIsDefaultCamera) {}

// Returns to the constructor's defaults, so isInitialized() is false again. No notification is
// sent, and the target values stay until the next calculate().
void NetStreamSizeInfo::reset() {
    m_streamWidth = 0;
    m_streamHeight = 0;
    m_streamIsPortrait = false;
    m_streamPlatform = -1;
    m_streamIsDefaultCamera = false;
}

// The keys and the 1 or 0 flags are the form onVideoInfo() reads, so both must change together.
Value NetStreamSizeInfo::createMetaDataObject() const {
    return Value::object({{QStringLiteral("h"), Value(m_streamHeight)},
                          {QStringLiteral("w"), Value(m_streamWidth)},
                          {QStringLiteral("o"), Value(m_streamIsPortrait ? 1 : 0)},
                          {QStringLiteral("p"), Value(m_streamPlatform)},
                          {QStringLiteral("c"), Value(m_streamIsDefaultCamera ? 1 : 0)}});
}

Value NetStreamSizeInfo::invoke(const QString& name, const QList<Value>& args) {
    if (name == ON_VIDEO_INFO)
        onVideoInfo(args.isEmpty() ? Value() : args.constFirst());
    return Value();
}

void NetStreamSizeInfo::onVideoInfo(const Value& info) {
    const int w = intField(info, "w");
    const int h = intField(info, "h");
    const int p = intField(info, "p");
    const bool portrait = flagField(info, "o");
    const bool defaultCamera = flagField(info, "c");
    qCDebug(lcRoom).nospace() << "onVideoInfo w=" << w << " h=" << h << " o=" << portrait << " p=" << p
                              << " c=" << defaultCamera;
    // A repeated message with the same values ends here, so listeners hear of real changes only.
    if (w == m_streamWidth && h == m_streamHeight && portrait == m_streamIsPortrait &&
        p == m_streamPlatform && defaultCamera == m_streamIsDefaultCamera)
        return;
    // All fields are stored before the first notification, so a listener that calls calculate() at
    // once works from a complete set.
    m_streamWidth = w;
    m_streamHeight = h;
    m_streamIsPortrait = portrait;
    m_streamPlatform = p;
    m_streamIsDefaultCamera = defaultCamera;
    emit changed();
    platform::Event event(ACTIVATE);
    dispatchEvent(event);
}

// The longer side is fitted to the width, whichever way the stream's numbers are given: 640 by 480
// and 480 by 640 at width 320 both give k = 0.5 and a box of 320 by 240.
void NetStreamSizeInfo::calculate(int width) {
    const double shortSide = std::min(m_streamWidth, m_streamHeight);
    const double longSide = std::max(m_streamWidth, m_streamHeight);
    // Before a size is known the scale is 0 instead of a division by zero, and the sizes come out
    // as 0.
    const double k = longSide > 0 ? width / longSide : 0;
    const double lt = longSide * k;
    const double st = shortSide * k;

    // Landscape box `width` wide unless a portrait phone or tablet sender needs its picture turned.
    // A portrait sender of any other platform (desktop, web, or an unknown id) already sends its
    // picture upright, so it is shown unturned on every receiver.
    int rotation = 0;
    double videoWidth = lt;
    double videoHeight = st;
    double x = 0;
    double y = 0;
    if (m_streamIsPortrait) {
        const bool turnsRight = m_streamPlatform == PlatformUtils::IOS ||
                                (m_streamPlatform == PlatformUtils::ANDROID && m_streamIsDefaultCamera);
        const bool turnsLeft = m_streamPlatform == PlatformUtils::ANDROID && !m_streamIsDefaultCamera;
        if (turnsRight || turnsLeft) {
            // The picture is sized before its turn: for a box of 320 by 240 it is 240 wide and 320
            // high, and the turn makes it fill the box.
            std::swap(videoWidth, videoHeight);
            rotation = turnsRight ? 90 : 270;
            // Turned by 90 degrees about its top left corner, the picture lands left of the
            // origin, so it is moved right by lt; turned by 270 it lands above and is moved down
            // by st.
            x = turnsRight ? lt : 0;
            y = turnsRight ? 0 : st;
        }
    }

    writeProperty(this, m_targetRotation, rotation, "targetRotation",
                  &NetStreamSizeInfo::targetRotationChanged);
    // The offsets are whole numbers while the sizes keep their fractions: 1280 by 720 at width 100
    // gives a height of 56.25, but a downward offset of 56.
    writeProperty(this, m_targetX, int(std::trunc(x)), "targetX", &NetStreamSizeInfo::targetXChanged);
    writeProperty(this, m_targetY, int(std::trunc(y)), "targetY", &NetStreamSizeInfo::targetYChanged);
    // Parent and child both take the landscape box; the swap for a turned picture affects the
    // video's own size alone.
    writeProperty(this, m_targetParentWidth, lt, "targetParentWidth",
                  &NetStreamSizeInfo::targetParentWidthChanged);
    writeProperty(this, m_targetChildWidth, lt, "targetChildWidth",
                  &NetStreamSizeInfo::targetChildWidthChanged);
    writeProperty(this, m_targetParentHeight, st, "targetParentHeight",
                  &NetStreamSizeInfo::targetParentHeightChanged);
    writeProperty(this, m_targetChildHeight, st, "targetChildHeight",
                  &NetStreamSizeInfo::targetChildHeightChanged);
    writeProperty(this, m_targetVideoWidth, videoWidth, "targetVideoWidth",
                  &NetStreamSizeInfo::targetVideoWidthChanged);
    writeProperty(this, m_targetVideoHeight, videoHeight, "targetVideoHeight",
                  &NetStreamSizeInfo::targetVideoHeightChanged);

    // The receiver's platform is logged but plays no part in the layout, which rests on the
    // sender's fields and the width.
    qCDebug(lcRoom).nospace() << "calculate receiver platform=" << PlatformUtils::getPlatformName()
                              << " sender portrait=" << m_streamIsPortrait << " platform=" << m_streamPlatform
                              << " defaultCamera=" << m_streamIsDefaultCamera << " rotation=" << rotation;
}

} // namespace ui::room
