/*
 * Runs each check as a test that calls one common failure path when it does not hold, and then
 * returns to the caller as usual. The value tests follow script rules on QVariant, which may hold
 * a plain C++ value or a wrapped script value; the latter is recognised first and judged by the
 * script engine's own rules.
 */
#include "foundation/error/Assert.h"

#include "foundation/util/Alert.h"

#include <QDebug>
#include <cmath>

namespace foundation::error {
namespace {

// Bool is left out on purpose of strictness: true and 1 must not compare equal.
bool isNumber(const QVariant& v) {
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isNullValue(const QVariant& v) {
    if (!v.isValid() || v.metaType().id() == QMetaType::Nullptr)
        return true;
    // A typed null object pointer is still a valid QVariant, so the pointer itself has to be
    // looked at.
    if (v.metaType().flags() & QMetaType::PointerToQObject)
        return v.value<QObject*>() == nullptr;
    return false;
}

} // namespace

void Assert::fail(const QString& message) {
    qDebug().noquote() << QStringLiteral("Assert Failed: ") + message;
    util::Alert::show(message, QStringLiteral("defaultTitle"), util::Alert::OK);
}

bool Assert::isTruthy(const QVariant& value) {
    // Must come first: a wrapped script 0 matches none of the tests below and would reach the
    // final "true".
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>().toBool();
    if (isNullValue(value))
        return false;
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool();
    if (isNumber(value)) {
        const double d = value.toDouble();
        return d != 0 && !std::isnan(d);
    }
    if (value.metaType().id() == QMetaType::QString)
        return !value.toString().isEmpty();
    return true;
}

bool Assert::strictlyEqual(const QVariant& first, const QVariant& second) {
    if (first.metaType() == QMetaType::fromType<QJSValue>() &&
        second.metaType() == QMetaType::fromType<QJSValue>())
        return first.value<QJSValue>().strictlyEquals(second.value<QJSValue>());
    // Comes before the type comparison, which would otherwise make int 1 and double 1.0 unequal.
    if (isNumber(first) && isNumber(second))
        return first.toDouble() == second.toDouble(); // NaN != NaN, as in script
    // Stops QVariant's own comparison from converting: the text "1" and the number 1 end here as
    // unequal. A script value against a plain value ends here too.
    if (first.metaType() != second.metaType())
        return false;
    return first == second;
}

void Assert::assertTrue(bool condition, const QString& message) {
    if (!condition)
        fail(message);
}

void Assert::assertExists(const QVariant& value, const QString& message) {
    if (!isTruthy(value))
        fail(message);
}

void Assert::assertFunctionExists(const QJSValue& value, const QString& message) {
    if (!value.isCallable())
        fail(message);
}

void Assert::assertEqual(const QVariant& first, const QVariant& second, const QString& message) {
    if (!strictlyEqual(first, second))
        fail(message);
}

} // namespace foundation::error
