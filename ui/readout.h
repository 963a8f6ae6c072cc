// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
// The read-out: a read-only line that shows the sum of the ticked boxes.
// Only the program writes it. Players may select and copy its text, and
// screen readers read it, but nothing outside the program can change it.
#pragma once

#include <QLineEdit>

class QAccessibleInterface;

namespace velmarin {

class Readout : public QLineEdit {
    Q_OBJECT

public:
    explicit Readout(QWidget* parent);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    bool wasEmpty_ = true;
};

// Presents Readout widgets to screen readers as read-only text: Qt's own
// line edit interface lets assistive tools write into a read-only line, and
// reports its text in empty attribute runs, from which some screen readers
// drop the last digit.
[[nodiscard]] QAccessibleInterface* AccessibleReadout(const QString& className, QObject* object);

}  // namespace velmarin
