// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
#include <QApplication>

#ifdef VELMARIN_GUARDS_ACCESSIBILITY_BUS
#include "bus_guard.h"
#endif
#include "first_frame.h"
#include "main_window.h"
#include "startup.h"
#include "toolkit_texts.h"

int main(int argc, char* argv[])
{
    velmarin::Startup startup;
    QApplication app(argc, argv);
    startup.PlatformStarted();

    velmarin::DrawWindowsBeforeAccessibility();
#ifdef VELMARIN_GUARDS_ACCESSIBILITY_BUS
    velmarin::GuardAccessibilityBus();
#endif
    velmarin::UseRussianToolkitTexts();
    // Lets desktops match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(VELMARIN_APP_ID));
    velmarin::Form1 window;
    window.show();
    return QApplication::exec();
}
