// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
// Where every control of the puzzle's window sits, in twips (1/1440 inch),
// the unit the window was designed in: 15 twips make a pixel at 96 DPI.
// Every front end lays its controls out from this one table.
#pragma once

namespace velmarin {

struct TwipsRect {
    int left;
    int top;
    int width;
    int height;
};

inline constexpr int TwipsPerInch = 1440;

inline constexpr TwipsRect ClientArea{0, 0, 4215, 1890};
inline constexpr TwipsRect TaskLabelRect{120, 0, 3975, 1095};
inline constexpr TwipsRect ReadoutRect{2760, 1320, 1335, 375};

// The read-out's typeface and size, in points; where a machine lacks the
// face, its own sans serif serves.
inline constexpr const char* ReadoutFamily = "MS Sans Serif";
inline constexpr double ReadoutPoints = 9.75;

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

// The box in a cell.
constexpr TwipsRect CellRect(int cell)
{
    return {GridLeft + GridPitch * CellColumn(cell), GridTop + GridPitch * CellRow(cell), BoxSide,
            BoxSide};
}

}  // namespace velmarin
