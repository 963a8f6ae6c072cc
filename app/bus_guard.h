// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
// Keeps malformed calls on the accessibility bus from Qt's AT-SPI adaptor.
// Any program of the user may call the window's accessible objects there,
// and Qt's adaptor ends the program on some calls with missing or unexpected
// arguments, freezes on some ranges, and answers text-editing calls on
// objects that edit nothing. Each call now reaches Qt's adaptor only where
// it is one that the adaptor itself declares for that object, with the
// arguments it declares, and with offsets inside the object's text. Where
// Qt is not as the guard knows it, the program says so on standard error.
#pragma once

namespace velmarin {

// Stands guard from the moment accessibility comes on, now or later, before
// Qt's adaptor takes its first message.
void GuardAccessibilityBus();

}  // namespace velmarin
