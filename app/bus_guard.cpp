// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
#include "bus_guard.h"

#include "bus_verdict.h"

#include <QAccessible>
#include <QChildEvent>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QEvent>
#include <QList>
#include <QPointer>

namespace velmarin {

namespace {

// Where Qt's adaptor serves every accessible object, the connection it
// serves them on, and where Qt keeps its bridge to the bus (bus_guard.h).
// Test builds name a connection or a bridge that Qt does not make, to see
// the guard step aside.
#ifndef VELMARIN_GUARDED_CONNECTION
#define VELMARIN_GUARDED_CONNECTION "a11y"
#endif
#ifndef VELMARIN_GUARDED_BRIDGE
#define VELMARIN_GUARDED_BRIDGE "/org/a11y/atspi/registry/deviceeventcontroller"
#endif
const QString AccessiblePath = QStringLiteral("/org/a11y/atspi/accessible");
const QString BusConnection = QStringLiteral(VELMARIN_GUARDED_CONNECTION);
const QString BridgePath = QStringLiteral(VELMARIN_GUARDED_BRIDGE);

// Qt's adaptor, found through Qt's bridge to the bus: the bridge serves
// the device event controller itself, and is the parent of the adaptor and
// of nothing else of its kind.
QDBusVirtualObject* AdaptorOfBridge(const QDBusConnection& bus)
{
    QObject* bridge = bus.objectRegisteredAt(BridgePath);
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
        return adaptor_.isNull() ? QString() : adaptor_->introspect(path);
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (adaptor_.isNull()) {
            return false;  // QtDBus answers as it does for Qt's adaptor: no such object
        }
        // Only method calls are judged; Qt's adaptor takes anything else.
        if (!judging_ || message.type() != QDBusMessage::MethodCallMessage) {
            return adaptor_->handleMessage(message, connection);
        }
        QList<QVariant> arguments;
        switch (VerdictOn(message, *adaptor_, arguments)) {
        case Verdict::Pass:
            return adaptor_->handleMessage(WithArguments(message, arguments), connection);
        case Verdict::PassAndAnswer:
            adaptor_->handleMessage(message, connection);
            connection.send(message.createReply());
            return true;
        case Verdict::NotThere:
            return false;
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

    void Guard(QDBusVirtualObject* adaptor) { adaptor_ = adaptor; }

    // Hands every call to the adaptor unjudged, where the guard does not
    // know the adaptor as its own.
    void StepAsideFor(QDBusVirtualObject* adaptor)
    {
        adaptor_ = adaptor;
        judging_ = false;
    }

private:
    QPointer<QDBusVirtualObject> adaptor_;
    bool judging_ = true;
};

// Qt tells its observers that accessibility is on once its connection to
// the accessibility bus exists, and makes and registers its adaptor right
// after, in the same call: the guard takes the adaptor's path first, so
// that no message on the bus ever reaches Qt's adaptor but through the
// guard, and Qt's own registration then finds the path taken and fails,
// quietly. Once Qt is done, the guard looks for the adaptor where Qt keeps
// it. Where it is not there, the guard gives the path to the adaptor that
// Qt made meanwhile, as Qt would have registered it, and steps aside.
class Guard : public QObject, public QAccessible::ActivationObserver {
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
        } else {
            // Every object that Qt makes with a parent until its adaptor is
            // registered passes here; the calls that come once the guard
            // stands wait in the queue behind the look for the adaptor.
            QCoreApplication::instance()->installEventFilter(this);
            QCoreApplication::postEvent(this, new QEvent(QEvent::User));
        }
        standing_ = bus.registerVirtualObject(AccessiblePath, &guarded_, QDBusConnection::SubPath);
        if (!standing_) {
            SayUnguarded("its path is taken");
        }
    }

protected:
    // The look for the adaptor, posted as the guard takes its path.
    void customEvent(QEvent* /*event*/) override { FindAdaptor(); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded && made_.size() < MadeAtMost) {
            made_.append(static_cast<QChildEvent*>(event)->child());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void FindAdaptor()
    {
        QCoreApplication::instance()->removeEventFilter(this);
        if (!standing_) {
            return;
        }
        QDBusConnection bus(BusConnection);
        QDBusVirtualObject* adaptor = AdaptorOfBridge(bus);
        if (adaptor != nullptr) {
            guarded_.Guard(adaptor);
        } else {
            SayUnguarded("Qt's adaptor is not where Qt used to keep it");
            bus.unregisterObject(AccessiblePath);
            // The calls that came meanwhile are Qt's adaptor's too.
            QDBusVirtualObject* made = MadeAdaptor();
            guarded_.StepAsideFor(made);
            if (made != nullptr) {
                bus.registerVirtualObject(AccessiblePath, made, QDBusConnection::SubPath);
            }
        }
        made_.clear();
    }

    // The one adaptor of the bus, other than the guard, among the objects
    // that Qt made as accessibility came on.
    [[nodiscard]] QDBusVirtualObject* MadeAdaptor() const
    {
        QDBusVirtualObject* found = nullptr;
        for (const QPointer<QObject>& object : made_) {
            auto* adaptor = qobject_cast<QDBusVirtualObject*>(object.data());
            if (adaptor != nullptr && adaptor != &guarded_) {
                if (found != nullptr && found != adaptor) {
                    return nullptr;
                }
                found = adaptor;
            }
        }
        return found;
    }

    // Qt makes a handful of objects as it turns accessibility on.
    static constexpr qsizetype MadeAtMost = 64;

    GuardedAdaptor guarded_;
    QList<QPointer<QObject>> made_;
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
