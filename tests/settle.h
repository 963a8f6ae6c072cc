// Waiting for the puzzle's window to finish opening.
#pragma once

#include <QIcon>
#include <QTest>
#include <QWidget>

namespace velmarin {

// The window finishes opening once its first frame is on the screen: then
// it sets its icon and the read-out's font. The icon shows when that is done.
[[nodiscard]] inline bool WaitUntilSettled(const QWidget& window)
{
    return QTest::qWaitFor([&] { return !window.windowIcon().isNull(); });
}

}  // namespace velmarin
