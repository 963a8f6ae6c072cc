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

    void accessibilityActiveChanged(bool active) override
    {
        if (!active || waiting_) {
            return;
        }
        waiting_ = true;
        // Widgets draw as their window is exposed; the timer only makes
        // sure that the wait ends in time where no window ever is.
        constexpr int MostMilliseconds = 1000;
        const QDeadlineTimer deadline(MostMilliseconds);
        QTimer tick;
        tick.start(MostMilliseconds / 20);
        while (AnyWindowNotYetExposed() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                            QEventLoop::WaitForMoreEvents);
        }
        waiting_ = false;
    }

private:
    bool waiting_ = false;
};

}  // namespace

void DrawWindowsBeforeAccessibility() { static DrawFirst drawFirst; }

}  // namespace velmarin
