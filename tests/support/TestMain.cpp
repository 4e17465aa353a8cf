#include <QCoreApplication>
#include <gtest/gtest.h>
#ifdef HALVEX_GUI_TEST_MAIN
#include <QGuiApplication>
#endif

// One Qt application object for the whole test executable, so tests can run the event loop.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
#ifdef HALVEX_GUI_TEST_MAIN
    QGuiApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    return RUN_ALL_TESTS();
}
