/*
 * Copies the values of a stream's "onMetaData" message into observable properties and then
 * announces them with one event. Calls arrive by name through invoke(), and the numbers are
 * checked before they are stored, so readers see 0 for whatever was missing or unusable.
 */
#include "ui/assets/NetStreamDim.h"

#include <cmath>
#include <limits>

namespace ui::assets {

namespace {
// A hostile or broken message may carry anything: only finite numbers in range count.
int toDimension(const platform::amf::Value& v) {
    if (!v.isNumber())
        return 0;
    const double d = v.toDouble();
    // The range check has to precede the cast, since converting a double that does not fit an int
    // is undefined. The cast drops fractions: 29.97 becomes 29, while -1 and NaN give 0.
    if (!std::isfinite(d) || d < 0 || d > 100000)
        return 0;
    return int(d);
}
} // namespace

void NetStreamDim::onMetaData(const platform::amf::Value& info) {
    const platform::amf::Value duration = info["duration"];
    const double d = duration.isNumber() ? duration.toDouble() : 0;
    writeProperty(this, m_duration, std::isfinite(d) && d > 0 ? d : 0.0, "duration",
                  &NetStreamDim::durationChanged);
    writeProperty(this, m_width, toDimension(info["width"]), "width", &NetStreamDim::widthChanged);
    writeProperty(this, m_height, toDimension(info["height"]), "height", &NetStreamDim::heightChanged);
    writeProperty(this, m_frameRate, toDimension(info["framerate"]), "frameRate",
                  &NetStreamDim::frameRateChanged);
    // Dispatched after the four writes, so a listener reads a complete set from one message.
    platform::Event e(META_DATA);
    dispatchEvent(e);
}

bool NetStreamDim::hasOperation(const QString& name) const {
    return name == QLatin1String("onMetaData");
}

platform::amf::Value NetStreamDim::invoke(const QString& name, const QList<platform::amf::Value>& args) {
    if (name == QLatin1String("onMetaData"))
        onMetaData(args.isEmpty() ? platform::amf::Value() : args.first());
    return {};
}

} // namespace ui::assets
