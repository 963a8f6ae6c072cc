// Runs GoogleTest inside a QApplication. Widget tests need no display: they
// use Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include <gtest/gtest.h>
#include <QApplication>

int main(int argc, char* argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
