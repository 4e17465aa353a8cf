#include <QCoreApplication>
#include <QLoggingCategory>
#include <gtest/gtest.h>
#ifdef HALVEX_GUI_TEST_MAIN
#include <QGuiApplication>
#endif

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
    return RUN_ALL_TESTS();
}
