#pragma once

// Text helpers shared by Value's conversions and its debug form.

#include <QString>

namespace platform::amf::detail {

// ActionScript's Number-to-String: integral values without a fraction, others shortest round trip.
QString numberText(double d);
// ISO 8601 UTC with milliseconds, or "Invalid Date".
QString isoDate(double ms);

} // namespace platform::amf::detail
