// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
#include "announcement.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>

namespace velmarin {

namespace {

const Announcement* AnnouncementOf(const QObject* text)
{
    return static_cast<const Announcement*>(text->parent());
}

class AccessibleAnnouncementText : public QAccessibleObject {
public:
    explicit AccessibleAnnouncementText(AnnouncementText* text) : QAccessibleObject(text) {}

    [[nodiscard]] QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(object()->parent());
    }
    [[nodiscard]] QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    [[nodiscard]] int childCount() const override { return 0; }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* /*child*/) const override
    {
        return -1;
    }
    [[nodiscard]] QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? AnnouncementOf(object())->Text() : QString();
    }
    [[nodiscard]] QAccessible::Role role() const override { return QAccessible::StaticText; }
    // Showing, though its window is not: a screen reader reads and shows
    // only the labels of a notification that show.
    [[nodiscard]] QAccessible::State state() const override { return {}; }
};

// A nameless notification with the text inside it.
class AccessibleNotification : public QAccessibleWidget {
public:
    explicit AccessibleNotification(Announcement* announcement)
        : QAccessibleWidget(announcement, QAccessible::Notification)
    {
    }

    [[nodiscard]] int childCount() const override { return 1; }
    [[nodiscard]] QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(Label()) : nullptr;
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child != nullptr && child->object() == Label() ? 0 : -1;
    }

private:
    [[nodiscard]] AnnouncementText* Label() const
    {
        return static_cast<const Announcement*>(object())->Label();
    }
};

}  // namespace

Announcement::Announcement() : label_(new AnnouncementText(this))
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
    // Screen readers keep an object's name until told that it changed
    // (Orca 48 would say the first sum again). Each text is given to them
    // as a label they have not seen, read afresh: the label's accessible
    // object goes, and asked for again it comes back under a new id. So one
    // event, the notification's, tells them all.
    QAccessible::deleteAccessibleInterface(
        QAccessible::uniqueId(QAccessible::queryAccessibleInterface(label_)));
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

QAccessibleInterface* AccessibleAnnouncement(const QString& className, QObject* object)
{
    if (className == QLatin1String(Announcement::staticMetaObject.className()) &&
        object->isWidgetType()) {
        return new AccessibleNotification(static_cast<Announcement*>(object));
    }
    if (className == QLatin1String(AnnouncementText::staticMetaObject.className())) {
        return new AccessibleAnnouncementText(static_cast<AnnouncementText*>(object));
    }
    return nullptr;
}

}  // namespace velmarin
