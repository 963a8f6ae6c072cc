// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
#include "announcement.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace velmarin {

namespace {

// The notification's text is the announcement's own, so that showing it is
// the one event screen readers get for each announcement.
class AccessibleNotification : public QAccessibleWidget {
public:
    explicit AccessibleNotification(Announcement* announcement)
        : QAccessibleWidget(announcement, QAccessible::Notification)
    {
    }

    [[nodiscard]] QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? static_cast<const Announcement*>(object())->Text()
                                      : QAccessibleWidget::text(t);
    }
};

}  // namespace

Announcement::Announcement()
{
    // Never shown on screen, and never in the way of a click or the focus.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    // A window that exists, though hidden, is one of the application's
    // windows to screen readers, as the notification names the application
    // as its parent.
    create();
}

void Announcement::Announce(const QString& text)
{
    text_ = text;
    pending_.start(0, this);
}

// The one timer it runs: the pending announcement's.
void Announcement::timerEvent(QTimerEvent* /*event*/)
{
    pending_.stop();
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

QAccessibleInterface* AccessibleAnnouncement(const QString& className, QObject* object)
{
    if (className == QLatin1String(Announcement::staticMetaObject.className()) &&
        object->isWidgetType()) {
        return new AccessibleNotification(static_cast<Announcement*>(object));
    }
    return nullptr;
}

}  // namespace velmarin
