// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
// What the guard of the accessibility bus decides of each call for Qt's
// AT-SPI adaptor, from what the adaptor's own introspection declares of
// the object called.
#pragma once

class QDBusMessage;
class QDBusVirtualObject;

namespace velmarin {

// What becomes of a call: passed on to Qt's adaptor; refused, as one that
// the adaptor cannot take; or refused as the adaptor itself refuses a call
// on an object or interface that is not there, or for a property that is
// not, with the same error.
enum class Verdict { Pass, Refuse, NoSuchProperty, NotThere };

// What becomes of a method call for Qt's adaptor: passed on where it is
// one the adaptor declares for the object, or one it answers on every
// object, with the arguments declared for it, and, for the text's ranges,
// one it can walk in good time.
[[nodiscard]] Verdict VerdictOn(const QDBusMessage& call, QDBusVirtualObject& adaptor);

// Says on standard error, once for each reason, that the guard cannot keep
// the calls that end the program from Qt's adaptor, and why.
void SayUnguarded(const char* why);

}  // namespace velmarin
