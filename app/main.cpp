#include <QApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "main_window.h"
#include "toolkit_texts.h"

namespace {

constexpr int StartupFailureStatus = 1;

[[noreturn]] void ExitAtStartup(const QString& why)
{
    std::fprintf(stderr, "velmarin: %s\n", why.toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(StartupFailureStatus);
}

QString Environment(const char* name) { return qEnvironmentVariable(name); }

// While the platform starts, its complaints are held back: if it gives up,
// what it said explains why, and goes into the one line the program ends
// with; if it starts, they are passed on as they came.
QtMessageHandler defaultHandler = nullptr;

struct HeldMessage {
    QtMsgType type;
    QString text;
};
QList<HeldMessage> heldMessages;

bool QtSaid(const char* words)
{
    return std::any_of(heldMessages.cbegin(), heldMessages.cend(), [words](const HeldMessage& m) {
        return m.text.contains(QLatin1String(words));
    });
}

// A display that is not there, or does not answer, is said plainly: Qt
// itself calls that a platform plugin that could not be initialised, and
// advises reinstalling. Anything else is Qt's own account, on one line.
QString WhyTheWindowCannotOpen(const QString& fatal)
{
    const auto display = [](const char* variable, const char* kind) {
        const QString name = Environment(variable);
        if (name.isEmpty()) {
            return QStringLiteral("no %1 display to open the window on (%2 is not set)")
                .arg(QLatin1String(kind), QLatin1String(variable));
        }
        return QStringLiteral("cannot open the window: the %1 display (%2=%3) does not answer")
            .arg(QLatin1String(kind), QLatin1String(variable), name);
    };
    if (QtSaid("could not connect to display")) {
        if (Environment("DISPLAY").isEmpty() && Environment("WAYLAND_DISPLAY").isEmpty()) {
            return QStringLiteral(
                "no graphical display to open the window on (neither DISPLAY nor "
                "WAYLAND_DISPLAY is set)");
        }
        return display("DISPLAY", "X");
    }
    if (QtSaid("Failed to create wl_display")) {
        return display("WAYLAND_DISPLAY", "Wayland");
    }
    QStringList said;
    for (const HeldMessage& message : std::as_const(heldMessages)) {
        said.append(message.text);
    }
    said.append(fatal);
    return said.join(u' ').simplified();
}

void StartupMessageHandler(QtMsgType type, const QMessageLogContext& /*context*/,
                           const QString& text)
{
    if (type == QtFatalMsg) {
        ExitAtStartup(WhyTheWindowCannotOpen(text));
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

    velmarin::UseRussianToolkitTexts();
    // Lets desktops match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(VELMARIN_APP_ID));
    velmarin::Form1 window;
    window.show();
    return QApplication::exec();
}
