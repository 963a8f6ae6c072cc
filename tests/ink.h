// Ink and paper in what the window paints, and whether a line edit shows a
// reading whole, judged from its pixels: a text too wide for it scrolls, and
// its first digit is drawn further left than the same digit alone.
#pragma once

#include <QImage>
#include <QLineEdit>
#include <QString>
#include <algorithm>

namespace velmarin {

// Dark enough to be text or a frame line, or light enough to be paper.
inline bool IsInk(QRgb pixel) { return qRed(pixel) + qGreen(pixel) + qBlue(pixel) < 3 * 128; }
inline bool IsPaper(QRgb pixel)
{
    return std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}) > 230;
}

// The first column with ink in the line edit's middle rows, inside a
// margin for the frame, with the text shown; -1 if there is none.
inline int FirstInk(QLineEdit& edit, const QString& text)
{
    edit.setText(text);
    const QImage shot = edit.grab().toImage();
    constexpr int frame = 3;
    for (int x = frame; x < shot.width() - frame; ++x) {
        for (int y = shot.height() / 4; y <= shot.height() * 3 / 4; ++y) {
            if (IsInk(shot.pixel(x, y))) {
                return x;
            }
        }
    }
    return -1;
}

// Whether ten of each digit show from where that digit does alone.
inline bool TenDigitsShowWhole(QLineEdit& edit)
{
    for (char digit = '0'; digit <= '9'; ++digit) {
        const QString one(QLatin1Char{digit});
        if (FirstInk(edit, one.repeated(10)) != FirstInk(edit, one)) {
            return false;
        }
    }
    return true;
}

}  // namespace velmarin
