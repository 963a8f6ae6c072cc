// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
// What the guard of the accessibility bus decides of each call for Qt's
// AT-SPI adaptor, from what the adaptor's own introspection declares of
// the object called.
#pragma once

#include <QList>
#include <QVariant>

class QDBusMessage;
class QDBusVirtualObject;

namespace velmarin {

// What becomes of a call: passed on to Qt's adaptor; passed on and then
// answered, where the adaptor takes it but never answers; refused, as one
// that the adaptor cannot take; or refused as the adaptor itself refuses
// a call on an object or interface that is not there, or for a property
// that is not, with the same error.
enum class Verdict { Pass, PassAndAnswer, Refuse, NoSuchProperty, NotThere };

// What becomes of a method call for Qt's adaptor: passed on where it is
// one of AT-SPI's calls that the adaptor answers rightly, with AT-SPI's
// arguments, on an object that has its interface. `arguments` is what Qt's
// adaptor is to be given: the call's own, with every integer among them
// bounded by its meaning (offsets and counts to what the object has,
// enumerations to their values).
[[nodiscard]] Verdict VerdictOn(const QDBusMessage& call, QDBusVirtualObject& adaptor,
                                QList<QVariant>& arguments);

// Says on standard error, once for each reason, that the guard cannot keep
// the calls that end the program from Qt's adaptor, and why.
void SayUnguarded(const char* why);

}  // namespace velmarin
