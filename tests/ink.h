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

// Which pixels of a line edit's picture are ink, column by column, from
// `from` up to but not including `to`.
inline std::vector<bool> InkColumns(const QImage& shot, int from, int to)
{
    std::vector<bool> ink;
    for (int x = from; x < to; ++x) {
        for (int y = 0; y < shot.height(); ++y) {
            ink.push_back(IsInk(shot.pixel(x, y)));
        }
    }
    return ink;
}

// Whether the line edit shows a text whole: a copy of it, wide enough for
// any reading, draws the text with no ink beyond the edit's own width, and
// the same ink within it. A text too wide is scrolled, or cut off at the
// right; either way the two differ, whatever the font's advances.
inline bool ShowsWhole(QLineEdit& edit, const QString& text)
{
    constexpr int frame = 3;
    edit.setText(text);
    const QImage shot = edit.grab().toImage();
    QLineEdit wide;
    wide.setStyle(edit.style());
    wide.setPalette(edit.palette());
    wide.setFont(edit.font());
    wide.setReadOnly(edit.isReadOnly());
    wide.setFrame(edit.hasFrame());
    wide.setTextMargins(edit.textMargins());
    wide.setAlignment(edit.alignment());
    wide.resize(edit.width() * 4, edit.height());
    wide.setText(text);
    const QImage whole = wide.grab().toImage();
    const int right = edit.width() - frame;
    return InkColumns(whole, 0, right) == InkColumns(shot, 0, right) &&
           std::ranges::none_of(InkColumns(whole, right, wide.width() - frame),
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
