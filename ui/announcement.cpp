// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
#include "announcement.h"

#include <QAccessible>
#include <QWidget>

#if !VELMARIN_QT_ANNOUNCEMENTS
#include "notification.h"
#endif

namespace velmarin {

Announcement::Announcement(QWidget* about)
    : about_(about)
#if !VELMARIN_QT_ANNOUNCEMENTS
      ,
      notification_(std::make_unique<Notification>())
#endif
{
}

Announcement::~Announcement() = default;

void Announcement::Announce(const QString& text)
{
    text_ = text;
    pending_.start(0, this);
}

// The one timer it runs: the pending announcement's.
void Announcement::timerEvent(QTimerEvent* /*event*/)
{
    pending_.stop();
#if VELMARIN_QT_ANNOUNCEMENTS
    // Polite, as Qt makes it: spoken after what is being said, not over it.
    QAccessibleAnnouncementEvent announcement(about_, text_);
    QAccessible::updateAccessibility(&announcement);
#else
    notification_->Show(text_);
#endif
}

}  // namespace velmarin
