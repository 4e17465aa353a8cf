/*
 * Checks which values the assertions accept and that a failure is both traced and shown as an
 * alert. A failed check goes through the alert facility to the fake presenter, so the fixture
 * recognises a failure by a new dialog, while DebugCapture collects the traced lines. The same
 * rules are tried with C++ values in QVariant and with values evaluated by a script engine. An
 * open alert hides the next failure, so it has to be closed between checks.
 */
#include "foundation/error/Assert.h"
#include "FakeAlertPresenter.h"
#include "foundation/qml/QmlTypes.h"

#include <QJSEngine>
#include <cmath>
#include <gtest/gtest.h>

using foundation::error::Assert;

namespace {

// Collects the text of Qt messages while it lives, then puts the previous handler back. Captures
// must not overlap, as they share one static pointer.
class DebugCapture {
public:
    DebugCapture() {
        s_lines = &lines;
        // Qt takes a plain function pointer, so the lambda can capture nothing and reaches the
        // list through s_lines.
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            if (s_lines)
                s_lines->push_back(text);
        });
    }
    ~DebugCapture() {
        // The handler goes first and the pointer after it, so no message is sent to a list about
        // to be destroyed.
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    QStringList lines;

private:
    static inline QStringList* s_lines = nullptr;
    QtMessageHandler m_previous;
};

class AssertTest : public ::testing::Test {
protected:
    // Whether a check failed: its alert showed (and is closed again for the next check).
    bool failed() {
        // Compares the number of dialogs with that of the last call, so it must be called once
        // after each check; a second call would return false.
        if (presenter.dialogs.size() == m_seen)
            return false;
        m_seen = presenter.dialogs.size();
        // While this alert stays open, the alert of the next failing check would be dropped and
        // the failure missed.
        presenter.last()->pressOk();
        return true;
    }
    FakeAlertPresenter presenter;
    size_t m_seen = 0;
};

} // namespace

TEST_F(AssertTest, AFailureTracesAndShowsTheMessage) {
    DebugCapture debug;
    Assert::assertTrue(false, "Forgot to add buttons to me.");
    ASSERT_EQ(presenter.dialogs.size(), 1u);
    EXPECT_EQ(presenter.last()->text(), "Forgot to add buttons to me.");
    EXPECT_EQ(presenter.last()->title(), "Alert"); // the default title key's text
    EXPECT_FALSE(presenter.last()->cancelVisible());
    EXPECT_TRUE(debug.lines.contains("Assert Failed: Forgot to add buttons to me."));

    // A passing check must add no dialog, so the count stays at 1.
    Assert::assertTrue(true, "never");
    EXPECT_EQ(presenter.dialogs.size(), 1u);
}

// The alert of the second failure is dropped because the first is still open, but both are traced.
// Only after the press does the third failure show.
TEST_F(AssertTest, TwoFailuresInARowShowOneAlert) {
    DebugCapture debug;
    Assert::assertTrue(false, "first");
    Assert::assertExists(QVariant(), "second");
    EXPECT_EQ(presenter.dialogs.size(), 1u);
    EXPECT_EQ(debug.lines.filter("Assert Failed: ").size(), 2);
    presenter.last()->pressOk();
    Assert::assertTrue(false, "third");
    EXPECT_EQ(presenter.dialogs.size(), 2u);
}

TEST_F(AssertTest, AssertExists) {
    QObject object;
    // Follows script truthiness: null, false, zero, NaN and empty text fail. The text "0" passes
    // because it is not empty, and so do an empty map and an empty list, which count as objects.
    const std::pair<QVariant, bool> cases[] = {
        {QVariant(), false},
        {QVariant::fromValue(nullptr), false},
        {QVariant::fromValue(static_cast<QObject*>(nullptr)), false},
        {false, false},
        {0, false},
        {0.0, false},
        {std::nan(""), false},
        {QString(), false},
        {QStringLiteral(""), false},
        {QStringLiteral("a"), true},
        {QStringLiteral("0"), true},
        {1, true},
        {true, true},
        {QVariant::fromValue(&object), true},
        {QVariantMap(), true},
        {QVariantList(), true},
    };
    for (const auto& [value, passes] : cases) {
        SCOPED_TRACE(testing::Message() << value.toString().toStdString() << " " << value.metaType().name());
        Assert::assertExists(value, "exists");
        EXPECT_EQ(!failed(), passes);
    }
}

TEST_F(AssertTest, AssertEqualIsStrict) {
    QObject a, b;
    // No conversion takes place between types, so 1 differs from "1" and true from 1. NaN differs
    // from itself, objects are compared by identity, and undefined is not null.
    const std::tuple<QVariant, QVariant, bool> cases[] = {
        {1, QStringLiteral("1"), false},
        {1, 1, true},
        {1, 1.0, true}, // one number type, as in script
        {std::nan(""), std::nan(""), false},
        {QStringLiteral("x"), QStringLiteral("x"), true},
        {QVariant::fromValue(&a), QVariant::fromValue(&a), true},
        {QVariant::fromValue(&a), QVariant::fromValue(&b), false},
        {true, 1, false},
        {QVariant(), QVariant::fromValue(nullptr), false},
    };
    for (const auto& [first, second, passes] : cases) {
        SCOPED_TRACE(first.toString().toStdString() + " / " + second.toString().toStdString());
        Assert::assertEqual(first, second, "equal");
        EXPECT_EQ(!failed(), passes);
    }
}

TEST_F(AssertTest, AssertFunctionExists) {
    // An empty std::function counts as missing; the filled one below passes though its signature
    // is different.
    Assert::assertFunctionExists(std::function<void()>(), "f");
    EXPECT_TRUE(failed());
    Assert::assertFunctionExists(std::function<int(int)>([](int x) { return x; }), "f");
    EXPECT_FALSE(failed());
    QJSEngine engine;
    Assert::assertFunctionExists(engine.evaluate("(function () {})"), "f");
    EXPECT_FALSE(failed());
    // A script object exists but cannot be called, so it fails.
    Assert::assertFunctionExists(engine.evaluate("({})"), "f");
    EXPECT_TRUE(failed());
}

TEST_F(AssertTest, ScriptValuesKeepScriptSemantics) {
    QJSEngine engine;
    foundation::qml::AssertSingleton script;
    // Each source is evaluated and handed over as a script value, and the outcome must match that
    // for the QVariant cases above.
    const std::pair<const char*, bool> exists[] = {
        {"undefined", false}, {"null", false}, {"false", false}, {"0", false}, {"NaN", false},
        {"''", false},        {"'a'", true},   {"({})", true},   {"[]", true}, {"1", true},
    };
    for (const auto& [source, passes] : exists) {
        SCOPED_TRACE(source);
        script.assertExists(engine.evaluate(source), "exists");
        EXPECT_EQ(!failed(), passes);
    }
    script.assertEqual(engine.evaluate("1"), engine.evaluate("'1'"), "equal");
    EXPECT_TRUE(failed());
    script.assertEqual(engine.evaluate("1"), engine.evaluate("1.0"), "equal");
    EXPECT_FALSE(failed());
    // Kept in a variable because evaluating the literal twice makes two objects, which are equal
    // only by identity.
    QJSValue object = engine.evaluate("({})");
    script.assertEqual(object, engine.evaluate("({})"), "equal");
    EXPECT_TRUE(failed());
    script.assertEqual(object, object, "equal");
    EXPECT_FALSE(failed());
}
