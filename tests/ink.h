// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
// Ink and paper in what the window paints, and whether a line edit shows a
// reading whole, judged from its pixels.
#pragma once

#include <QImage>
#include <QLineEdit>
#include <QString>
#include <algorithm>
#include <vector>

namespace velmarin {

// Dark enough to be text or a frame line, or light enough to be paper.
inline bool IsInk(QRgb pixel) { return qRed(pixel) + qGreen(pixel) + qBlue(pixel) < 3 * 128; }
inline bool IsPaper(QRgb pixel)
{
    return std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}) > 230;
}

// A margin that a line edit's frame may take on each side.
constexpr int LineEditFrame = 3;

// Which pixels of a line edit's picture are ink, column by column, from
// `from` up to but not including `to`, inside the frame's rows.
inline std::vector<bool> InkColumns(const QImage& shot, int from, int to)
{
    std::vector<bool> ink;
    for (int x = from; x < to; ++x) {
        for (int y = LineEditFrame; y < shot.height() - LineEditFrame; ++y) {
            ink.push_back(IsInk(shot.pixel(x, y)));
        }
    }
    return ink;
}

// Whether the line edit shows a text whole: widened for any reading, it
// draws the text with no ink beyond its own width, and the same ink within
// it. A text too wide is scrolled, or cut off at the right; either way the
// two differ, whatever the font's advances.
inline bool ShowsWhole(QLineEdit& edit, const QString& text)
{
    edit.setText(text);
    const QImage shot = edit.grab().toImage();
    const QSize size = edit.size();
    edit.resize(size.width() * 4, size.height());
    const QImage whole = edit.grab().toImage();
    edit.resize(size);
    const int right = shot.width() - LineEditFrame;
    return InkColumns(whole, 0, right) == InkColumns(shot, 0, right) &&
           std::ranges::none_of(InkColumns(whole, right, whole.width() - LineEditFrame),
                                [](bool ink) { return ink; });
}

// Whether ten of each digit show whole.
inline bool TenDigitsShowWhole(QLineEdit& edit)
{
    for (char digit = '0'; digit <= '9'; ++digit) {
        if (!ShowsWhole(edit, QString(10, QLatin1Char(digit)))) {
            return false;
        }
    }
    return true;
}

}  // namespace velmarin
