// Fitting text into the window's fixed rectangles. The window's sizes are
// fixed, but desktops differ in their fonts, font DPI and widget styles, so
// where a text would not fit at its given font it gets the largest smaller
// size that does.
#pragma once

#include <QFont>
#include <functional>

class QLabel;
class QLineEdit;

namespace velmarin {

// Sizes go down in quarter points.
inline constexpr qreal FontSizeStep = 0.25;

// How much of its room a text takes at a font: 1 or less fits. It must grow
// with the font's size.
using RoomTaken = std::function<qreal(const QFont&)>;

// A first guess at the size that fits, given how much of its room the text
// takes at the font's own size.
using Guess = std::function<qreal(qreal ownShare)>;

// The largest size in quarter points, no larger than the font's own, at
// which the text fits; the font's own size whenever that fits. Without a
// guess, the search starts from the size that scales the text's share of
// its room down to 1.
[[nodiscard]] qreal LargestFittingPointSize(const QFont& font, const RoomTaken& roomTaken,
                                            const Guess& guess = {});

// Gives the label the largest font, up to its own, at which its word-wrapped
// text fits inside it, taking no more than `height` pixels from its top.
void FitWrappedText(QLabel* label, int height);

// Gives the line edit the largest font, up to its own, at which a text of
// `digits` decimal digits shows whole, inside the style's frame and margins,
// without scrolling sideways.
void FitDigits(QLineEdit* edit, int digits);

// The width, in pixels, that a line edit leaves for text at a font: its
// style's contents rectangle less its text margins and the two pixels that
// QLineEdit keeps free on either side.
[[nodiscard]] int TextRoom(const QLineEdit* edit, const QFont& font);

}  // namespace velmarin
