#include <QApplication>
#include <QList>
#include <QString>
#include <cstdio>
#include <cstdlib>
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

// While the platform starts, its complaints are held back. Qt gives up with
// a fatal error, and advice to reinstall, when it finds no display to open
// a window on; say plainly what is missing instead.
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
        if (displays.empty()) {
            ExitWithoutDisplay(
                "no graphical display to open the window on (neither DISPLAY nor "
                "WAYLAND_DISPLAY is set)");
        }
        ExitWithoutDisplay("cannot open the window: the graphical display (" + displays +
                           ") does not answer");
    }
    heldMessages.append({type, text});
}

}  // namespace

int main(int argc, char* argv[])
{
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
