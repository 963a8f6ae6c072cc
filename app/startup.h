// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
// What the program says when its window cannot open: one line on standard
// error (and on Windows a message box too), and status 1, rather than Qt's
// advice to reinstall, a crash, or a process that idles with no window.
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

class QWidget;

namespace velmarin {

// Lives across the platform's start. While it starts, Qt's complaints are
// held back: if it gives up, what it said explains why, in the one line the
// program ends with; if it starts, they are passed on as they came.
class Startup {
public:
    // Before the QApplication: a scale factor Qt cannot draw at is
    // dropped, and the program says so once.
    Startup();

    // After the QApplication: ends the program unless the platform has a
    // screen to show the window on.
    void PlatformStarted();

private:
    struct Message {
        QtMsgType type;
        QString text;
    };
    static void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text);
    [[nodiscard]] bool QtSaid(const char* words) const;
    [[nodiscard]] QString WhyTheWindowCannotOpen(const QString& last) const;
    void PassOnHeldMessages();

    QtMessageHandler defaultHandler_ = nullptr;
    QList<Message> held_;
};

// What the player is told, in Russian, when the window cannot open for the
// reason WHY (the program's account, with Qt's words): what went wrong and
// what to do. PLATFORM_VARIABLE is QT_QPA_PLATFORM's value.
[[nodiscard]] QString ForThePlayer(const QString& why, const QString& platformVariable);

}  // namespace velmarin
