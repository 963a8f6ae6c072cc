// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
// Keeps malformed calls on the accessibility bus from Qt's AT-SPI adaptor.
// Any program of the user may call the window's accessible objects there,
// and Qt's adaptor ends the program on some calls with missing or unexpected
// arguments, freezes on some ranges, and answers text-editing calls on
// objects that edit nothing. Each call now reaches Qt's adaptor only where
// it is one of AT-SPI's own calls on an object that has its interface, with
// its integers bounded by their meaning (bus_verdict.h). Where Qt is not as
// the guard knows it, the program says so on standard error.
//
// What the guard relies on in Qt, as the e2e tests check it on Qt 6.4 and
// 6.8 in CI and on 6.11 in a root of Debian's testing (scripts/in-debian
// forky), and what becomes of it where that changes:
// - Qt's connection to the accessibility bus is named "a11y". Without it
//   the guard stands nowhere: Qt's adaptor answers every call, unguarded
//   (e2e.misguarded).
// - Qt tells its activation observers that accessibility is on before it
//   makes and registers its adaptor at /org/a11y/atspi/accessible, in the
//   same call. The guard takes that path in the observer, and Qt's own
//   registration then fails, quietly. It must come first: QtDBus binds each
//   call to the object registered when the call arrives, so a guard put in
//   place later would still let through every call that came before. Where
//   the path is already Qt's adaptor's, the guard takes it over at once.
// - Qt's adaptor is the one direct child of its bridge, the object served
//   at /org/a11y/atspi/registry/deviceeventcontroller, that is a virtual
//   object; the guard looks there once Qt is back in its event loop. Where
//   it is not there, the guard registers in its own place the one virtual
//   object that Qt made with a parent in the meantime, as Qt would have,
//   hands it the calls that came meanwhile, and steps aside
//   (e2e.misguarded). A Qt that registers its adaptor later finds the path
//   free; only one that made it with no parent, in that same call, would be
//   left with no object at the path.
// - The adaptor's introspection of an object is a run of <interface>
//   elements. Where it does not parse, that object's calls go to Qt's
//   adaptor as they would without the guard.
// - Objects of one role, place and set of Qt's interfaces (of its first 16
//   interface types) are declared alike: the guard reads one introspection
//   for each such kind.
#pragma once

namespace velmarin {

// Stands guard from the moment accessibility comes on, now or later, before
// Qt's adaptor takes its first message.
void GuardAccessibilityBus();

}  // namespace velmarin
