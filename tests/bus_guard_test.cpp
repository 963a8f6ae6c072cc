// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
// The guard of the accessibility bus where Qt has not made the connection
// it expects to stand on as accessibility turns on: it says so, once, and
// leaves the calls to Qt.
#include "bus_guard.h"

#include <gtest/gtest.h>
#include <QAccessible>

#include <string>

namespace velmarin {
namespace {

TEST(BusGuard, SaysOnceWhereQtsConnectionIsNotWhereItExpectsIt)
{
    GuardAccessibilityBus();
    ::testing::internal::CaptureStderr();
    QAccessible::setActive(true);
    QAccessible::setActive(false);
    QAccessible::setActive(true);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "velmarin: the accessibility bus is not guarded: Qt's connection to it is not "
              "where Qt used to make it\n");
}

}  // namespace
}  // namespace velmarin
