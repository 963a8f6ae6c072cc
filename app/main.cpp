#include <QApplication>
#include <QList>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "main_window.h"

namespace {

constexpr int NoDisplayStatus = 1;

[[noreturn]] void ExitWithoutDisplay(const std::string& why)
{
    std::fprintf(stderr, "velmarin: %s\n", why.c_str());
    std::fflush(stderr);
    std::_Exit(NoDisplayStatus);
}

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The platform asked for with QT_QPA_PLATFORM or -platform, if any.
std::string RequestedPlatform(int argc, char* argv[])
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
            return argv[i + 1];
        }
    }
    return Environment("QT_QPA_PLATFORM");
}

// Qt aborts, with advice to reinstall, when it finds no display to open a
// window on. Say plainly what is missing instead, before Qt starts.
void RequireDisplay(int argc, char* argv[])
{
    const std::string platform = RequestedPlatform(argc, argv);
    const bool onDesktop =
        platform.empty() || platform.rfind("xcb", 0) == 0 || platform.rfind("wayland", 0) == 0;
    if (!onDesktop) {
        return;  // offscreen, VNC, a framebuffer: no desktop display needed
    }
    const bool x11 = !Environment("DISPLAY").empty();
    const bool wayland = !Environment("WAYLAND_DISPLAY").empty();
    if (!x11 && !wayland) {
        ExitWithoutDisplay(
            "no graphical display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is "
            "set)");
    }
}

// While the platform starts, its complaints are held back: if it cannot
// reach the display after all, one line says so instead of Qt's fatal error.
QtMessageHandler defaultHandler = nullptr;

struct HeldMessage {
    QtMsgType type;
    QString text;
};
QList<HeldMessage> heldMessages;

void StartupMessageHandler(QtMsgType type, const QMessageLogContext& /*context*/,
                           const QString& text)
{
    if (type == QtFatalMsg) {
        std::string displays;
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
            if (!Environment(name).empty()) {
                displays +=
                    (displays.empty() ? "" : ", ") + std::string(name) + "=" + Environment(name);
            }
        }
        ExitWithoutDisplay("cannot open the window: the graphical display (" + displays +
                           ") does not answer");
    }
    heldMessages.append({type, text});
}

}  // namespace

int main(int argc, char* argv[])
{
    RequireDisplay(argc, argv);
    defaultHandler = qInstallMessageHandler(StartupMessageHandler);
    QApplication app(argc, argv);
    qInstallMessageHandler(defaultHandler);
    for (const HeldMessage& message : std::as_const(heldMessages)) {
        defaultHandler(message.type, QMessageLogContext(), message.text);
    }
    heldMessages.clear();

    // Lets desktops match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(VELMARIN_APP_ID));
    velmarin::Form1 window;
    window.show();
    return QApplication::exec();
}
