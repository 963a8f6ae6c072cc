// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
// The guard of the accessibility bus where Qt is not as it knows it: where
// Qt has not made the connection it expects to stand on as accessibility
// turns on, and where it cannot read what Qt's adaptor declares. It says
// so, once, and leaves the calls to Qt.
#include "bus_guard.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QDBusMessage>
#include <QDBusVirtualObject>

#include <string>

#include "bus_verdict.h"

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

// An adaptor whose introspection breaks off in the middle of a method.
class UnreadableAdaptor : public QDBusVirtualObject {
public:
    [[nodiscard]] QString introspect(const QString& /*path*/) const override
    {
        return QStringLiteral("<interface name=\"org.a11y.atspi.Text\"><method name=");
    }
    bool handleMessage(const QDBusMessage& /*message*/,
                       const QDBusConnection& /*connection*/) override
    {
        return false;
    }
};

TEST(BusGuard, PassesOnWhatItCannotReadAndSaysSoOnce)
{
    UnreadableAdaptor adaptor;
    // Missing its offsets, a call the guard refuses wherever it can read
    // the object's declaration.
    const QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral(":1.1"), QStringLiteral("/org/a11y/atspi/accessible/root"),
        QStringLiteral("org.a11y.atspi.Text"), QStringLiteral("GetText"));
    QList<QVariant> arguments;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(VerdictOn(call, adaptor, arguments), Verdict::Pass);
    EXPECT_EQ(VerdictOn(call, adaptor, arguments), Verdict::Pass);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "velmarin: the accessibility bus is not guarded: Qt's introspection of an object "
              "does not parse\n");
}

}  // namespace
}  // namespace velmarin
