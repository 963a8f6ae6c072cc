// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
// Tells screen readers of a change that happens away from the focus: the
// read-out's new sum after a box is ticked, while the focus stays on the
// box. Screen readers speak a notification when it is shown, so each
// announcement shows a notification that only they can see; sighted
// players see nothing of it.
#pragma once

#include <QBasicTimer>
#include <QWidget>

class QAccessibleInterface;

namespace velmarin {

// What an announcement says, as a label inside its notification: screen
// readers read a notification's labels, and some show only those on a
// braille display.
class AnnouncementText : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
};

// A window of its own that is never shown, so that the notification
// belongs to no other window: some screen readers speak the window above
// a notification along with it, and would speak the puzzle's window again
// before every sum.
class Announcement : public QWidget {
    Q_OBJECT

public:
    Announcement();

    // Has screen readers speak `text` as soon as what is under way has
    // reached them: a tick's own change of state comes first, however the
    // box was ticked. Of announcements made meanwhile, the last is spoken.
    void Announce(const QString& text);

    // What screen readers are told, and the label they read it from.
    [[nodiscard]] const QString& Text() const { return text_; }
    [[nodiscard]] AnnouncementText* Label() const { return label_; }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    QString text_;
    AnnouncementText* label_;
    QBasicTimer pending_;
};

// Presents Announcement widgets to screen readers as notifications, and
// their texts as labels inside them; for an accessibility factory.
[[nodiscard]] QAccessibleInterface* AccessibleAnnouncement(const QString& className,
                                                           QObject* object);

}  // namespace velmarin
