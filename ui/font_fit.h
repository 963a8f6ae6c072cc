// Fitting text into the window's fixed rectangles. The window's sizes are
// fixed, but desktops differ in their fonts, font DPI and widget styles, so
// where a text would not fit at its given font it gets the largest smaller
// size, in quarter points, that does.
#pragma once

class QLabel;
class QLineEdit;

namespace velmarin {

// Gives the label the largest font, up to its own, at which its word-wrapped
// text fits inside it, taking no more than `height` pixels from its top.
void FitWrappedText(QLabel* label, int height);

// Gives the line edit the largest font, up to its own, at which a text of
// `digits` decimal digits shows whole, inside the style's frame and margins,
// without scrolling sideways.
void FitDigits(QLineEdit* edit, int digits);

}  // namespace velmarin
