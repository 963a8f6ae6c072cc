// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
// Tells screen readers of a change that happens away from the focus: the
// read-out's new sum after a box is ticked, while the focus stays on the
// box. Sighted players see nothing of it.
#pragma once

#include <QBasicTimer>
#include <QObject>
#include <QString>
#include <QtGlobal>

#include <memory>

class QWidget;

// VELMARIN_QT_ANNOUNCEMENTS, set by the build (ui/CMakeLists.txt), is 1
// where the sums go out as Qt's own announcements: on Windows with Qt 6.8
// or later, where they reach screen readers as notifications. On AT-SPI
// they come before the news they follow: Orca takes them first from its
// queue, speaks the sum before the box's new state, and that state's
// braille line at once replaces the flash of the sum. There, as wherever
// Qt is older, the program shows the sum in a notification of its own.

namespace velmarin {

#if !VELMARIN_QT_ANNOUNCEMENTS
class Notification;
#endif

class Announcement : public QObject {
    Q_OBJECT

public:
    // Announcements of what changes in `about`, which screen readers hear
    // them come from.
    explicit Announcement(QWidget* about);
    ~Announcement() override;

    // Has screen readers speak `text` as soon as what is under way has
    // reached them: a tick's own change of state comes first, however the
    // box was ticked. Of announcements made meanwhile, the last is spoken.
    void Announce(const QString& text);

    // What screen readers are told.
    [[nodiscard]] const QString& Text() const { return text_; }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    [[maybe_unused]] QWidget* about_;  // not needed where notifications speak
    QString text_;
    QBasicTimer pending_;
#if !VELMARIN_QT_ANNOUNCEMENTS
    // The text is shown in a notification that only screen readers see.
    std::unique_ptr<Notification> notification_;
#endif
};

}  // namespace velmarin
