#include <QApplication>

#include "main_window.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    velmarin::Form1 window;
    window.show();
    return QApplication::exec();
}
