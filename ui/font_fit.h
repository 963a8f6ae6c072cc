// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
// Fitting text into the window's fixed rectangles. The window's sizes are
// fixed, but desktops differ in their fonts, font DPI and widget styles, so
// where a text would not fit at its given font it gets the largest smaller
// size, in quarter points, that does.
#pragma once

#include <QRect>

class QFont;
class QLabel;
class QLineEdit;

namespace velmarin {

// Gives the label the largest font, up to its own, at which its word-wrapped
// text fits inside it, taking no more than `height` pixels from its top.
void FitWrappedText(QLabel* label, int height);

// Where a line edit draws its text at a font, in its own coordinates: its
// style's contents rectangle less its text margins and the two pixels that
// QLineEdit keeps free on either side. Some styles drop the frame when the
// font is too tall for it, so the area depends on the font.
[[nodiscard]] QRect TextArea(const QLineEdit* edit, const QFont& font);

// Gives the line edit the largest font, up to its own, at which a text of
// `digits` decimal digits shows whole, inside the style's frame and margins,
// without scrolling sideways.
void FitDigits(QLineEdit* edit, int digits);

}  // namespace velmarin
