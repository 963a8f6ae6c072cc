// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
#include "announcement.h"

#include <QAccessible>
#include <QWidget>

#if VELMARIN_SUMS_AS_DESCRIPTIONS
#include <QApplication>
#endif
#if VELMARIN_OWN_NOTIFICATION
#include "notification.h"
#endif

namespace velmarin {

Announcement::Announcement(QWidget* about)
    : about_(about)
#if VELMARIN_OWN_NOTIFICATION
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
#elif VELMARIN_SUMS_AS_DESCRIPTIONS
    // Screen readers speak a change of description of the control they
    // follow, the focused one. It is taken back at once: Tab would speak it
    // with the control, and Orca 51 keeps quiet about a text much like the
    // one before.
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr) {
        return;
    }
    for (const QString& description : {text_, QString()}) {
        focus->setAccessibleDescription(description);
        QAccessibleEvent changed(focus, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
#else
    notification_->Show(text_);
#endif
}

}  // namespace velmarin
