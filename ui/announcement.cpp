// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
#include "announcement.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace velmarin {

Announcement::Announcement()
{
    // Never shown on screen, and never in the way of a click or the focus.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void Announcement::Announce(const QString& text)
{
    setAccessibleName(text);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

QAccessibleInterface* AccessibleAnnouncement(const QString& className, QObject* object)
{
    if (className == QLatin1String(Announcement::staticMetaObject.className()) &&
        object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    }
    return nullptr;
}

}  // namespace velmarin
