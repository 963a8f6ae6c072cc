// Where every control of the main window sits. Positions are kept in twips
// (1/1440 inch), the unit the window was designed in, and turned into Qt's
// device-independent pixels in one place, ToPixels.
#pragma once

#include <QRect>

namespace velmarin {

struct TwipsRect {
    int left;
    int top;
    int width;
    int height;
};

// At 96 dots per inch, which is what one Qt logical pixel stands for.
inline constexpr int TwipsPerPixel = 15;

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

constexpr int ToPixels(int twips) { return (twips + TwipsPerPixel / 2) / TwipsPerPixel; }

inline QRect ToPixels(const TwipsRect& r)
{
    return {ToPixels(r.left), ToPixels(r.top), ToPixels(r.width), ToPixels(r.height)};
}

}  // namespace velmarin
