// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
#include "bus_guard.h"

#include "bus_verdict.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QPointer>

namespace velmarin {

namespace {

// Where Qt's adaptor serves every accessible object, the connection it
// serves them on (bus_guard.h), and where Qt keeps its bridge to the bus.
// A test build names a connection that Qt does not make, to see the guard
// step aside.
#ifndef VELMARIN_GUARDED_CONNECTION
#define VELMARIN_GUARDED_CONNECTION "a11y"
#endif
const QString AccessiblePath = QStringLiteral("/org/a11y/atspi/accessible");
const QString BusConnection = QStringLiteral(VELMARIN_GUARDED_CONNECTION);
const QString DeviceEventControllerPath =
    QStringLiteral("/org/a11y/atspi/registry/deviceeventcontroller");

// Qt's adaptor, found through Qt's bridge to the bus: the bridge serves
// the device event controller itself, and is the parent of the adaptor and
// of nothing else of its kind.
QDBusVirtualObject* QtAdaptor(const QDBusConnection& bus)
{
    QObject* bridge = bus.objectRegisteredAt(DeviceEventControllerPath);
    return bridge != nullptr
               ? bridge->findChild<QDBusVirtualObject*>(QString(), Qt::FindDirectChildrenOnly)
               : nullptr;
}

// The call as Qt's adaptor is to take it: with its arguments bounded, where
// they were. Its sender and serial stay the call's own, so that the
// adaptor's answer goes where the call came from.
QDBusMessage WithArguments(const QDBusMessage& call, const QList<QVariant>& arguments)
{
    if (arguments == call.arguments()) {
        return call;
    }
    QDBusMessage bounded = call;
    bounded.setArguments(arguments);
    return bounded;
}

// Stands at the path of Qt's adaptor and hands it the calls it can take.
class GuardedAdaptor : public QDBusVirtualObject {
public:
    [[nodiscard]] QString introspect(const QString& path) const override
    {
        QDBusVirtualObject* adaptor = Adaptor();
        return adaptor != nullptr ? adaptor->introspect(path) : QString();
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        QDBusVirtualObject* adaptor = Adaptor();
        if (adaptor == nullptr) {
            return false;
        }
        // Only method calls are judged; Qt's adaptor takes anything else.
        if (message.type() != QDBusMessage::MethodCallMessage) {
            return adaptor->handleMessage(message, connection);
        }
        QList<QVariant> arguments;
        switch (VerdictOn(message, *adaptor, arguments)) {
        case Verdict::Pass:
            return adaptor->handleMessage(WithArguments(message, arguments), connection);
        case Verdict::PassAndAnswer:
            adaptor->handleMessage(message, connection);
            connection.send(message.createReply());
            return true;
        case Verdict::NotThere:
            return false;  // QtDBus answers as it does for Qt's adaptor: no such object
        case Verdict::NoSuchProperty:
            connection.send(message.createErrorReply(QDBusError::UnknownInterface,
                                                     QStringLiteral("No such property")));
            return true;
        case Verdict::Refuse:
            break;
        }
        connection.send(message.createErrorReply(
            QDBusError::InvalidArgs,
            QStringLiteral("%1.%2(%3) is not answered here")
                .arg(message.interface(), message.member(), message.signature())));
        return true;
    }

    // The adaptor, where Qt has registered it in the guard's place or not.
    void Guard(QDBusVirtualObject* adaptor) { adaptor_ = adaptor; }

private:
    // Found once Qt has made it, after the guard took its place.
    [[nodiscard]] QDBusVirtualObject* Adaptor() const
    {
        if (adaptor_.isNull()) {
            adaptor_ = QtAdaptor(QDBusConnection(BusConnection));
            if (adaptor_.isNull()) {
                SayUnguarded("Qt's adaptor is not where Qt used to keep it");
            }
        }
        return adaptor_.data();
    }

    mutable QPointer<QDBusVirtualObject> adaptor_;
};

// Qt tells its observers that accessibility is on once its connection to
// the accessibility bus exists, and registers its adaptor right after:
// the guard takes the adaptor's path first, in the same call, so that no
// message on the bus ever reaches Qt's adaptor but through the guard. Qt's
// own registration then finds the path taken and fails, quietly.
class Guard : public QAccessible::ActivationObserver {
public:
    Guard() { QAccessible::installActivationObserver(this); }

    void accessibilityActiveChanged(bool active) override
    {
        if (!active || standing_) {
            return;
        }
        QDBusConnection bus(BusConnection);
        if (!bus.isConnected()) {
            SayUnguarded("Qt's connection to it is not where Qt used to make it");
            return;
        }
        // Where Qt's adaptor is on the bus already, it is taken off first.
        auto* registered =
            qobject_cast<QDBusVirtualObject*>(bus.objectRegisteredAt(AccessiblePath));
        if (registered != nullptr) {
            guarded_.Guard(registered);
            bus.unregisterObject(AccessiblePath);
        }
        standing_ = bus.registerVirtualObject(AccessiblePath, &guarded_, QDBusConnection::SubPath);
        if (!standing_) {
            SayUnguarded("its path is taken");
        }
    }

private:
    GuardedAdaptor guarded_;
    bool standing_ = false;
};

}  // namespace

void GuardAccessibilityBus()
{
    static Guard guard;
    if (QAccessible::isActive()) {
        guard.accessibilityActiveChanged(true);
    }
}

}  // namespace velmarin
