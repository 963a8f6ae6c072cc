// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
#include "first_frame.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <algorithm>

namespace velmarin {

namespace {

bool AnyWindowNotYetExposed()
{
    const auto windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.begin(), windows.end(), [](const QWindow* window) {
        return window->isVisible() && !window->isExposed();
    });
}

// Observes accessibility before anything else that does: it must come on
// in the same order as before, only later.
class DrawFirst : public QAccessible::ActivationObserver {
public:
    DrawFirst() { QAccessible::installActivationObserver(this); }

    // Qt may be told twice that accessibility is on, the second time while
    // the window is drawn for the first: Qt 6.11 on X is, by the desktop's
    // bus and by the X root window. The second waits for the window too,
    // in the same second, as Qt goes on with it first.
    void accessibilityActiveChanged(bool active) override
    {
        constexpr int MostWaits = 4;
        if (!active || waits_ == MostWaits) {
            return;
        }
        // Widgets draw as their window is exposed; the timer only makes
        // sure that the wait ends in time where no window ever is.
        constexpr int MostMilliseconds = 1000;
        if (waits_++ == 0) {
            deadline_ = QDeadlineTimer(MostMilliseconds);
        }
        QTimer tick;
        tick.start(MostMilliseconds / 20);
        while (AnyWindowNotYetExposed() && !deadline_.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                            QEventLoop::WaitForMoreEvents);
        }
        --waits_;
    }

private:
    int waits_ = 0;
    QDeadlineTimer deadline_;
};

}  // namespace

void DrawWindowsBeforeAccessibility() { static DrawFirst drawFirst; }

}  // namespace velmarin
