// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
// A test fixture holding one open puzzle window, and ways to its parts.
#pragma once

#include <gtest/gtest.h>
#include <QAccessible>
#include <QCheckBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

#include "box_values.h"
#include "main_window.h"
#include "puzzle_content.h"

namespace velmarin {

class PuzzleWindowTest : public ::testing::Test {
protected:
    // Opens a new window and waits until it has finished opening: once its
    // first frame is on the screen it sets its icon and the read-out's font,
    // and the icon shows when that is done.
    void Open()
    {
        window_ = std::make_unique<Form1>();
        window_->show();
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        ASSERT_TRUE(QTest::qWaitFor([this] { return !window_->windowIcon().isNull(); }));
    }

    [[nodiscard]] QCheckBox* Box(BoxIndex i) const
    {
        auto* box = window_->findChild<QCheckBox*>(BoxObjectName(CellOfBox(i)));
        EXPECT_NE(box, nullptr) << "no box " << i;
        return box;
    }
    [[nodiscard]] QLineEdit* Readout() const
    {
        return window_->findChild<QLineEdit*>(QStringLiteral("Text1"));
    }
    // The boxes' and the read-out's group, as screen readers see it.
    [[nodiscard]] QAccessibleInterface* Group() const
    {
        return QAccessible::queryAccessibleInterface(Readout()->parentWidget());
    }
    // Where a control sits in the window, whatever widget holds it.
    [[nodiscard]] QRect InWindow(const QWidget* control) const
    {
        return {control->mapTo(window_.get(), QPoint(0, 0)), control->size()};
    }
    [[nodiscard]] QLabel* Task() const
    {
        return window_->findChild<QLabel*>(QStringLiteral("Label1"));
    }

    std::unique_ptr<Form1> window_;
};

}  // namespace velmarin
