#include <QCoreApplication>
#include <QLoggingCategory>
#include <gtest/gtest.h>
#ifdef HALVEX_GUI_TEST_MAIN
#include <QGuiApplication>
#endif

namespace {
// ctest's SKIP_RETURN_CODE for our tests (cmake/Halvex.cmake).
constexpr int kSomeSkipped = 77;
} // namespace

// One Qt application object for the whole test executable, so tests can run the event loop.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The tests' logging rules, in this one place: our debug traces on, Qt's platform chatter off.
    QLoggingCategory::setFilterRules(QStringLiteral("halvex.*.debug=true\nqt.qpa.*=false"));
#ifdef HALVEX_GUI_TEST_MAIN
    QGuiApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    const int result = RUN_ALL_TESTS();
    // A skipped test did not test anything: say so to ctest rather than pass.
    if (result == 0 && ::testing::UnitTest::GetInstance()->skipped_test_count() > 0)
        return kSomeSkipped;
    return result;
}
