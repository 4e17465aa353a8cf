#pragma once

#include <QJSValue>
#include <QString>
#include <QVariant>
#include <functional>

namespace foundation::error {

// Soft assertions for development faults in components: a failed check writes "Assert Failed: " and
// the message to the debug output and shows the message in an alert (subject to the one-alert-at-a-
// time rule). Nothing is raised.
class Assert {
public:
    Assert() = delete;

    static void assertTrue(bool condition, const QString& message);
    // Fails for a value that is false as a condition: none (invalid or null), false, 0, NaN, an empty
    // text, a null object pointer. Any other value, objects and lists included, passes.
    static void assertExists(const QVariant& value, const QString& message);
    static void assertFunctionExists(const QJSValue& value, const QString& message);
    template <class R, class... A>
    static void assertFunctionExists(const std::function<R(A...)>& f, const QString& message) {
        if (!f)
            fail(message);
    }
    // Strict equality: numbers of any type compare by value (NaN equals nothing), other values must be
    // of one type and equal, objects the same object.
    static void assertEqual(const QVariant& first, const QVariant& second, const QString& message);

    // The same tests on script values, for QML callers.
    static bool isTruthy(const QVariant& value);
    static bool strictlyEqual(const QVariant& first, const QVariant& second);

private:
    static void fail(const QString& message);
};

} // namespace foundation::error
