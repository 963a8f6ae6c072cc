// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
// Tells screen readers of a change that happens away from the focus: the
// read-out's new sum after a box is ticked, while the focus stays on the
// box. Sighted players see nothing of it.
#pragma once

#include <QBasicTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>

#include <memory>

class QWidget;

// How the sums go out, as the build sets it (ui/CMakeLists.txt):
// - VELMARIN_QT_ANNOUNCEMENTS: as Qt's own announcements, on Windows with
//   Qt 6.8 or later, where they reach screen readers as notifications. On
//   AT-SPI they come before the news they follow: Orca 51 takes them first
//   from its queue and speaks the sum before the box's new state.
// - VELMARIN_SUMS_AS_DESCRIPTIONS: on AT-SPI with Qt 6.8 or later, as a
//   change of the focused control's description. Orca speaks such a change
//   plainly, after the state, and flashes it on a braille display. Qt 6.4
//   sends the change without the text, so that Orca has nothing to say.
// - VELMARIN_OWN_NOTIFICATION, elsewhere (Qt 6.4 on AT-SPI): in a
//   notification of the program's own, in a status bar, whose notifications
//   Orca 43 speaks without the word "notification".

namespace velmarin {

#if VELMARIN_OWN_NOTIFICATION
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
#if VELMARIN_SUMS_AS_DESCRIPTIONS
    void Describe(const QString& text);
    void Fade();
#endif

    [[maybe_unused]] QWidget* about_;  // needed by Qt's announcements alone
    QString text_;
    QBasicTimer pending_;
#if VELMARIN_SUMS_AS_DESCRIPTIONS
    // The control that has the sum as its description, until it fades.
    QPointer<QWidget> described_;
    QBasicTimer fading_;
#endif
#if VELMARIN_OWN_NOTIFICATION
    // The text is shown in a notification that only screen readers see.
    std::unique_ptr<Notification> notification_;
#endif
};

}  // namespace velmarin
