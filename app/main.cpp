#include <QApplication>

#include "main_window.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Lets desktops match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(VELMARIN_APP_ID));
    velmarin::Form1 window;
    window.show();
    return QApplication::exec();
}
