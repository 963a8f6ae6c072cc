// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
// The puzzle's one window: the task text, the grid of 33 caption-less boxes
// and the read-out that shows the sum of the ticked ones.
#pragma once

#include <QBasicTimer>
#include <QWidget>
#include <array>
#include <memory>

#include "box_values.h"

class QCheckBox;
class QLabel;

namespace velmarin {

class Announcement;
class CellStyle;
class Readout;

// The boxes and the read-out, grouped under the task's label: screen
// readers read the task as the focus first comes into the group, which is
// as the window opens, and not again while it stays inside.
class BoxGroup : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;
};

// The object name of the box in a cell, "Check1_r2c6": by its place, like
// its name, never by its index, as Qt makes identifiers of object names for
// screen readers and test tools to see.
[[nodiscard]] QString BoxObjectName(int cell);

class Form1 : public QWidget {
    Q_OBJECT

public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void OnFormLoad();
    void StyleBoxes();
    void FinishAfterFirstFrame();
    void OnBoxClick(BoxIndex index);

    [[nodiscard]] BoxState StateOf(BoxIndex index) const;

    // The form's own names for its controls, kept as the puzzle was first
    // drawn: Label1, Text1 and Check1.
    QLabel* Label1 = nullptr;
    Readout* Text1 = nullptr;
    std::unique_ptr<Announcement> sumAnnouncement_;
    QBasicTimer afterFirstFrame_;
    bool finishedAfterFirstFrame_ = false;
    std::array<QCheckBox*, BoxCount> Check1{};
    CellStyle* boxStyle_ = nullptr;
    int cellSide_ = 0;
    BoxValueTable values_;
};

}  // namespace velmarin
