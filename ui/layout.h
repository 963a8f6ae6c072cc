// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
// Where every control of the main window sits. Positions are kept in twips
// (1/1440 inch), the unit the window was designed in, and turned into Qt's
// logical pixels in one place, ToPixels, at the screen's logical DPI.
#pragma once

#include <QRect>

namespace velmarin {

struct TwipsRect {
    int left;
    int top;
    int width;
    int height;
};

// Twips are physical: 1440 to the inch, so 15 to the pixel at 96 DPI. With
// Qt's scaling on, a logical pixel always stands for 1/96 inch; with it off,
// the desktop's font DPI says how many pixels an inch takes.
inline constexpr int TwipsPerInch = 1440;
inline constexpr qreal StandardDpi = 96.0;

inline constexpr TwipsRect ClientArea{0, 0, 4215, 1890};
inline constexpr TwipsRect TaskLabelRect{120, 0, 3975, 1095};
inline constexpr TwipsRect ReadoutRect{2760, 1320, 1335, 375};

// The boxes fill an 11 x 3 grid of cells, numbered row by row from the top
// left. Boxes are one pixel wider than the pitch, so neighbours touch.
inline constexpr int GridColumns = 11;
inline constexpr int GridRows = 3;
inline constexpr int GridLeft = 120;
inline constexpr int GridTop = 1080;
inline constexpr int GridPitch = 240;
inline constexpr int BoxSide = 255;

constexpr int CellRow(int cell) { return cell / GridColumns; }
constexpr int CellColumn(int cell) { return cell % GridColumns; }

constexpr TwipsRect CellRect(int cell)
{
    return {GridLeft + GridPitch * CellColumn(cell), GridTop + GridPitch * CellRow(cell), BoxSide,
            BoxSide};
}

// Rounds half up, so that 96 DPI gives exactly twips / 15, rounded.
constexpr int ToPixels(int twips, qreal dpi) { return qRound(twips * dpi / TwipsPerInch); }

constexpr QRect ToPixels(const TwipsRect& r, qreal dpi)
{
    return {ToPixels(r.left, dpi), ToPixels(r.top, dpi), ToPixels(r.width, dpi),
            ToPixels(r.height, dpi)};
}

}  // namespace velmarin
