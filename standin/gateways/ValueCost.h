#pragma once

#include "platform/amf/Value.h"

#include <QList>

namespace standin::gateways {

namespace amf = platform::amf;

// What keeping decoded values costs in memory, roughly: every value counts its handle, texts and
// bytes their length (a text met through many references counts each time, as each handle
// holds it), so an envelope of a million references to one text counts a million handles.
// The walk stops once `stopAbove` is passed, so a huge value costs little to measure.
qint64 valueCost(const amf::Value& value, qint64 stopAbove);

// The arguments as a log may keep them within `budget` bytes: texts longer than kMaxKeptText are
// cut, and an argument that would pass the budget is replaced by a short note saying what it was.
// `truncated` tells whether anything was left out.
QList<amf::Value> boundedArguments(const QList<amf::Value>& arguments, qint64 budget, bool* truncated);

inline constexpr qsizetype kMaxKeptText = 64 * 1024;

} // namespace standin::gateways
