// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
#include "startup.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "layout.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace velmarin {

namespace {

// The one Startup that holds Qt's messages; Qt's message handler is a plain
// function.
Startup* holding = nullptr;

void Say(const QString& what)
{
    std::fprintf(stderr, "velmarin: %s\n", what.toLocal8Bit().constData());
    std::fflush(stderr);
}

// A Windows program started from its icon has no standard error to read: it
// tells the player in a message box as well, in Russian alone, and leaves
// the account above for a debugger too.
[[noreturn]] void ExitAtStartup(const QString& why)
{
    Say(why);
#ifdef Q_OS_WIN
    OutputDebugStringW(
        reinterpret_cast<const wchar_t*>((QStringLiteral("velmarin: ") + why + u'\n').utf16()));
    const QString text = QStringLiteral("Окно программы не удалось открыть.\n\n") +
                         ForThePlayer(why, qEnvironmentVariable("QT_QPA_PLATFORM"));
    MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(text.utf16()), L"Вельмарин",
                MB_OK | MB_ICONERROR);
#endif
    std::_Exit(EXIT_FAILURE);
}

// Qt draws nothing at a scale factor of 0, a negative one, or one that is
// not a number, and nothing at all where the window would be smaller than a
// pixel or larger than a display's coordinates reach; it says nothing of it
// either, and the process idles with no window.
bool DrawsAt(double factor)
{
    constexpr double LargestSide = 32767;
    const QRect window = ToPixels(ClientArea, StandardDpi);
    return std::isfinite(factor) && factor * std::min(window.width(), window.height()) >= 1 &&
           factor * std::max(window.width(), window.height()) <= LargestSide;
}

void DropScaleFactorQtCannotDrawAt()
{
    const char* variable = "QT_SCALE_FACTOR";
    const QString given = qEnvironmentVariable(variable);
    bool isNumber = false;
    const double factor = given.toDouble(&isNumber);
    if (isNumber && !DrawsAt(factor)) {
        Say(QStringLiteral("%1=%2 is no scale to draw the window at; it opens at scale 1")
                .arg(QLatin1String(variable), given));
        qunsetenv(variable);
    }
}

}  // namespace

#ifdef Q_OS_WIN
// The program's Qt for Windows shows a box of its own, in English, for a
// platform it cannot start, unless told that the program says so itself.
constexpr const char* SaysPlatformFailureItself = "QT_WIN_NO_PLATFORM_PLUGIN_MESSAGEBOX";
#endif

Startup::Startup()
{
    DropScaleFactorQtCannotDrawAt();
#ifdef Q_OS_WIN
    qputenv(SaysPlatformFailureItself, "1");
#endif
    holding = this;
    defaultHandler_ = qInstallMessageHandler(Hold);
}

void Startup::Hold(QtMsgType type, const QMessageLogContext& /*context*/, const QString& text)
{
    if (type == QtFatalMsg) {
        ExitAtStartup(holding->WhyTheWindowCannotOpen(text));
    }
    holding->held_.append({type, text});
}

void Startup::PlatformStarted()
{
#ifdef Q_OS_WIN
    qunsetenv(SaysPlatformFailureItself);
#endif
    if (QGuiApplication::primaryScreen() == nullptr) {
        ExitAtStartup(WhyTheWindowCannotOpen(
            QStringLiteral("the %1 platform has no screen to open the window on")
                .arg(QGuiApplication::platformName())));
    }
    PassOnHeldMessages();
}

void Startup::PassOnHeldMessages()
{
    qInstallMessageHandler(defaultHandler_);
    holding = nullptr;
    for (const Message& message : std::as_const(held_)) {
        defaultHandler_(message.type, QMessageLogContext(), message.text);
    }
    held_.clear();
}

bool Startup::QtSaid(const char* words) const
{
    return std::any_of(held_.cbegin(), held_.cend(), [words](const Message& message) {
        return message.text.contains(QLatin1String(words));
    });
}

QString ForThePlayer(const QString& why, const QString& platformVariable)
{
    // Qt names the platform it could not find in quotes; the name comes from
    // the command line or the environment, and is shown only so far.
    constexpr qsizetype LongestNameShown = 40;
    static const QRegularExpression named(
        QStringLiteral("find the Qt platform plugin \"([^\"]*)\""));
    const QRegularExpressionMatch match = named.match(why);
    if (!match.hasMatch()) {
        return QStringLiteral(
            "Графическая система Windows не дала программе открыть окно. Подробности "
            "программа записала в стандартный поток ошибок и в отладочный вывод Windows.");
    }
    const QString name = match.captured(1);
    const QString shown =
        name.size() <= LongestNameShown ? name : name.left(LongestNameShown) + QStringLiteral("…");
    const QString remedy = !platformVariable.isEmpty() && platformVariable == name
                               ? QStringLiteral(
                                     "Удалите переменную окружения QT_QPA_PLATFORM или задайте ей "
                                     "значение windows.")
                               : QStringLiteral("Запустите программу без параметра -platform.");
    return QStringLiteral(
               "Программе велели открыть окно на графической платформе «%1», "
               "которой у неё нет. %2")
        .arg(shown, remedy);
}

// A display that is not there, or does not answer, is said plainly: Qt
// itself calls that a platform plugin that could not be initialised, and
// advises reinstalling. Anything else is Qt's own account, on one line.
QString Startup::WhyTheWindowCannotOpen(const QString& last) const
{
#ifndef Q_OS_WIN
    const auto display = [](const char* variable, const char* kind) {
        const QString name = qEnvironmentVariable(variable);
        if (name.isEmpty()) {
            return QStringLiteral("no %1 display to open the window on (%2 is not set)")
                .arg(QLatin1String(kind), QLatin1String(variable));
        }
        return QStringLiteral("cannot open the window: the %1 display (%2=%3) does not answer")
            .arg(QLatin1String(kind), QLatin1String(variable), name);
    };
    if (QtSaid("could not connect to display")) {
        if (qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
            return QStringLiteral(
                "no graphical display to open the window on (neither DISPLAY nor "
                "WAYLAND_DISPLAY is set)");
        }
        return display("DISPLAY", "X");
    }
    if (QtSaid("Failed to create wl_display")) {
        return display("WAYLAND_DISPLAY", "Wayland");
    }
#endif
    QStringList said;
    for (const Message& message : held_) {
        said.append(message.text);
    }
    said.append(last);
    return said.join(u' ').simplified();
}

}  // namespace velmarin
