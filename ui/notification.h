// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
// Where Qt's own announcements do not serve (see announcement.h): a
// notification that only screen readers see, as they speak a notification
// when it is shown.
#pragma once

#include <QString>
#include <QWidget>

#include <utility>

class QAccessibleInterface;

namespace velmarin {

// What a notification says, as a label inside it: screen readers read a
// notification's labels, and some show only those on a braille display.
class NotificationText : public QObject {
    Q_OBJECT

public:
    NotificationText(QString text, QObject* parent) : QObject(parent), text_(std::move(text)) {}

    [[nodiscard]] const QString& Text() const { return text_; }

private:
    QString text_;
};

// The notification itself, inside the status bar.
class NotificationBody : public QObject {
    Q_OBJECT

public:
    explicit NotificationBody(QObject* parent) : QObject(parent) {}

    [[nodiscard]] NotificationText* Label() const { return label_; }
    void SetLabel(NotificationText* label) { label_ = label; }

private:
    NotificationText* label_ = nullptr;
};

// A window of its own that is never shown, so that the notification
// belongs to no other window: some screen readers speak the window above
// a notification along with it, and would speak the puzzle's window again
// before every sum. The window is a status bar, whose notifications Orca
// speaks without the word "notification".
class Notification : public QWidget {
    Q_OBJECT

public:
    Notification();

    // Shows screen readers `text`, as a label inside the notification.
    void Show(const QString& text);

    [[nodiscard]] NotificationBody* Body() const { return body_; }
    [[nodiscard]] NotificationText* Label() const { return body_->Label(); }

private:
    NotificationBody* body_;
};

// Presents Notification widgets to screen readers as notifications, and
// their texts as labels inside them; for an accessibility factory.
[[nodiscard]] QAccessibleInterface* AccessibleNotification(const QString& className,
                                                           QObject* object);

}  // namespace velmarin
