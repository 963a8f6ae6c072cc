// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
#include "notification.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>

namespace velmarin {

namespace {

class AccessibleNotificationText : public QAccessibleObject {
public:
    explicit AccessibleNotificationText(NotificationText* text) : QAccessibleObject(text) {}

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
        return t == QAccessible::Name ? static_cast<NotificationText*>(object())->Text()
                                      : QString();
    }
    [[nodiscard]] QAccessible::Role role() const override { return QAccessible::StaticText; }
    // Showing, though its window is not: a screen reader reads and shows
    // only the labels of a notification that show.
    [[nodiscard]] QAccessible::State state() const override { return {}; }
};

// An accessible object whose one child is another object's accessible.
template <typename Base>
class AccessibleWithOneChild : public Base {
public:
    using Base::Base;

    [[nodiscard]] int childCount() const override { return 1; }
    [[nodiscard]] QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(Child()) : nullptr;
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child != nullptr && child->object() == Child() ? 0 : -1;
    }

private:
    [[nodiscard]] virtual QObject* Child() const = 0;
};

// The notification inside the status bar, nameless, with the text inside it.
class AccessibleNotificationBody : public AccessibleWithOneChild<QAccessibleObject> {
public:
    explicit AccessibleNotificationBody(NotificationBody* body) : AccessibleWithOneChild(body) {}

    [[nodiscard]] QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(object()->parent());
    }
    [[nodiscard]] QString text(QAccessible::Text /*t*/) const override { return {}; }
    [[nodiscard]] QAccessible::Role role() const override { return QAccessible::Notification; }
    [[nodiscard]] QAccessible::State state() const override { return {}; }

private:
    [[nodiscard]] QObject* Child() const override
    {
        return static_cast<const NotificationBody*>(object())->Label();
    }
};

// The never-shown window: a nameless status bar that holds the notification.
class AccessibleNotificationWindow : public AccessibleWithOneChild<QAccessibleWidget> {
public:
    explicit AccessibleNotificationWindow(Notification* notification)
        : AccessibleWithOneChild(notification, QAccessible::StatusBar)
    {
    }

    // Nameless: Qt names a window without a title after the platform's
    // title of it, which X gives the program's name ("velmarin"), and
    // screen readers would say it before every sum.
    [[nodiscard]] QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? QString() : QAccessibleWidget::text(t);
    }

private:
    [[nodiscard]] QObject* Child() const override
    {
        return static_cast<const Notification*>(object())->Body();
    }
};

}  // namespace

Notification::Notification() : body_(new NotificationBody(this))
{
    body_->SetLabel(new NotificationText(QString(), body_));
    // Never shown on screen, and never in the way of a click or the focus.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    // A window that exists, though hidden, is one of the application's
    // windows to screen readers, as the notification names the application
    // as its parent.
    create();
}

void Notification::Show(const QString& text)
{
    // Screen readers keep an object's name until told that it changed
    // (Orca 48 would say the first sum again). Each text is given to them
    // as a label they have not seen, read afresh, so that one event, the
    // notification's, tells them all. The label before it goes, and with
    // it all that Qt kept for it.
    delete body_->Label();
    body_->SetLabel(new NotificationText(text, body_));
    QAccessibleEvent shown(body_, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

QAccessibleInterface* AccessibleNotification(const QString& className, QObject* object)
{
    if (className == QLatin1String(Notification::staticMetaObject.className()) &&
        object->isWidgetType()) {
        return new AccessibleNotificationWindow(static_cast<Notification*>(object));
    }
    if (className == QLatin1String(NotificationBody::staticMetaObject.className())) {
        return new AccessibleNotificationBody(static_cast<NotificationBody*>(object));
    }
    if (className == QLatin1String(NotificationText::staticMetaObject.className())) {
        return new AccessibleNotificationText(static_cast<NotificationText*>(object));
    }
    return nullptr;
}

}  // namespace velmarin
