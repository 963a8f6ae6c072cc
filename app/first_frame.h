// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
// Qt turns accessibility on from its event loop, as the desktop's bus tells
// it to, and on Linux then waits for the accessibility bus's registry to
// answer two calls before it goes back to the loop: 25 seconds each where
// another client holds the registry's name and never answers, with the
// window not yet drawn. The window is drawn first, so that a player sees it
// at once whatever the bus does.
#pragma once

namespace velmarin {

// From now on, accessibility waits, when it comes on, for every shown
// window to be exposed and drawn, for a second at most.
void DrawWindowsBeforeAccessibility();

}  // namespace velmarin
