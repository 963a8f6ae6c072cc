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

void Announcement::timerEvent(QTimerEvent* event)
{
#if VELMARIN_SUMS_AS_DESCRIPTIONS
    if (event->timerId() == fading_.timerId()) {
        Fade();
        return;
    }
#else
    Q_UNUSED(event)
#endif
    pending_.stop();
#if VELMARIN_QT_ANNOUNCEMENTS
    // Polite, as Qt makes it: spoken after what is being said, not over it.
    QAccessibleAnnouncementEvent announcement(about_, text_);
    QAccessible::updateAccessibility(&announcement);
#elif VELMARIN_SUMS_AS_DESCRIPTIONS
    Describe(text_);
#else
    notification_->Show(text_);
#endif
}

#if VELMARIN_SUMS_AS_DESCRIPTIONS
namespace {

// How long a sum stays the description: long enough for screen readers to
// have taken the change from their queues, where a later change of the same
// control's description would stand in for it.
constexpr int DescriptionMilliseconds = 500;

}  // namespace

// Screen readers speak a change of the description of the control they
// follow, the focused one; Qt tells them of each change, with its text.
void Announcement::Describe(const QString& text)
{
    QWidget* focus = QApplication::focusWidget();
    if (described_ != focus) {
        Fade();
    }
    if (focus == nullptr) {
        return;
    }
    focus->setAccessibleDescription(text);
    described_ = focus;
    fading_.start(DescriptionMilliseconds, this);
}

// The sum leaves the description: Tab would speak it with the control, and
// Orca 51 keeps quiet about a description much like the one before it.
void Announcement::Fade()
{
    fading_.stop();
    if (described_ != nullptr) {
        described_->setAccessibleDescription(QString());
    }
    described_ = nullptr;
}
#endif

}  // namespace velmarin
