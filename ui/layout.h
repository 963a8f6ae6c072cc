// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
// The window's twips (window_layout.h) turned into Qt's logical pixels, in
// one place, ToPixels, at the screen's logical DPI.
#pragma once

#include <QRect>

#include "window_layout.h"

namespace velmarin {

// Twips are physical: 1440 to the inch, so 15 to the pixel at 96 DPI. With
// Qt's scaling on, a logical pixel always stands for 1/96 inch; with it off,
// the desktop's font DPI says how many pixels an inch takes.
inline constexpr qreal StandardDpi = 96.0;

// Rounds half up, so that 96 DPI gives exactly twips / 15, rounded.
constexpr int ToPixels(int twips, qreal dpi) { return qRound(twips * dpi / TwipsPerInch); }

constexpr QRect ToPixels(const TwipsRect& r, qreal dpi)
{
    return {ToPixels(r.left, dpi), ToPixels(r.top, dpi), ToPixels(r.width, dpi),
            ToPixels(r.height, dpi)};
}

}  // namespace velmarin
