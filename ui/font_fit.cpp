// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
#include "font_fit.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QRawFont>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>

namespace velmarin {

namespace {

// QLineEdit's own horizontal padding inside the style's contents rectangle.
constexpr int LineEditPadding = 2;

// The sizes a font is tried at: its own, then smaller ones a step apart.
// A font given in points steps down in quarter points; one given in pixels,
// as some desktops and style sheets give it, in whole pixels.
class FontSizes {
public:
    explicit FontSizes(const QFont& font)
        : font_(font),
          inPixels_(font.pointSizeF() <= 0),
          own_(inPixels_ ? font.pixelSize() : font.pointSizeF())
    {
    }

    [[nodiscard]] qreal Own() const { return own_; }
    [[nodiscard]] qreal Step() const { return inPixels_ ? 1.0 : 0.25; }

    // The largest step below a size.
    [[nodiscard]] qreal Below(qreal size) const
    {
        return std::ceil(size / Step()) * Step() - Step();
    }

    [[nodiscard]] QFont At(qreal size) const
    {
        QFont font = font_;
        if (inPixels_) {
            font.setPixelSize(qRound(size));
        } else {
            font.setPointSizeF(size);
        }
        return font;
    }

    // The whole pixels Qt sets the font up at a size: a point size it rounds
    // to the hundredth of a pixel, and then to the pixel.
    [[nodiscard]] int Pixels(qreal size, int dpi) const
    {
        return inPixels_ ? qRound(size) : qRound(std::floor(size * dpi / 72 * 100 + 0.5) / 100);
    }

private:
    QFont font_;
    bool inPixels_;
    qreal own_;
};

// The first size, from `size` down, at which `fits` holds. Nothing stops
// it short of the smallest step, so a text is never left to overflow.
qreal FittingFrom(const FontSizes& sizes, qreal size, const std::function<bool(qreal)>& fits)
{
    while (size > sizes.Step() && !fits(size)) {
        size = sizes.Below(size);
    }
    return size;
}

// The largest size, up to the font's own, at which `fits` holds, found
// from a guess: every size tried costs setting the font up, so the walk
// takes a step or two from the guess, down to a fit and then up while the
// next size fits too.
qreal LargestFittingSize(const FontSizes& sizes, qreal guess,
                         const std::function<bool(qreal)>& fits)
{
    const qreal onStep = std::floor(guess / sizes.Step()) * sizes.Step();
    qreal size = FittingFrom(sizes, std::clamp(onStep, sizes.Step(), sizes.Own()), fits);
    const auto stepAbove = [&](qreal from) { return std::min(sizes.Own(), from + sizes.Step()); };
    while (size < sizes.Own() && fits(stepAbove(size))) {
        size = stepAbove(size);
    }
    return size;
}

// Whether a label's text fits a room at a font, by Qt's own measure.
bool FitsAt(const QFont& font, const QLabel* label, const QSize& room)
{
    const int flags = static_cast<int>(label->alignment()) | Qt::TextWordWrap;
    const QRect needed =
        QFontMetrics(font).boundingRect(QRect(QPoint(0, 0), room), flags, label->text());
    return needed.width() <= room.width() && needed.height() <= room.height();
}

// The same measure with a font that is already set up, as QPainter lays a
// word-wrapped text out: each line starts on a whole pixel, below the line
// before and the font's leading.
bool FitsAt(const QRawFont& font, const QString& text, const QSize& room)
{
    QTextLayout layout(text);
    layout.setRawFont(font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    qreal height = -font.leading();
    qreal widest = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room.width());
        height = std::ceil(height + font.leading()) + line.ascent() + line.descent();
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return qCeil(widest) <= room.width() && qCeil(height) <= room.height();
}

}  // namespace

void FitWrappedText(QLabel* label, int height)
{
    const QString text = label->text();
    const QRect contents = label->contentsRect();
    const QSize room(contents.width(), std::min(contents.height(), height));
    const FontSizes sizes(label->font());
    const int dpi = label->logicalDpiY();

    // Setting a font up at a size is expensive: fontconfig is asked how to
    // render it. So sizes are measured with copies of the font, set up once,
    // scaled to their pixels. That holds only where Qt sets the font up at
    // the pixels reckoned here, and where the font itself draws every letter
    // of the text rather than a fallback; elsewhere each size is set up.
    QRawFont copy = QRawFont::fromFont(label->font());
    const bool copiesServe =
        copy.isValid() && qRound(copy.pixelSize()) == sizes.Pixels(sizes.Own(), dpi) &&
        std::all_of(text.cbegin(), text.cend(),
                    [&](QChar letter) { return copy.supportsCharacter(letter); });

    // Neighbouring quarter points often share their pixels: each pixel size
    // is measured once.
    std::map<int, bool> fitsAtPixels;
    const auto fitsCopy = [&](qreal size) {
        const int pixels = sizes.Pixels(size, dpi);
        const auto known = fitsAtPixels.find(pixels);
        if (known != fitsAtPixels.end()) {
            return known->second;
        }
        copy.setPixelSize(pixels);
        return fitsAtPixels[pixels] = FitsAt(copy, text, room);
    };
    const auto fitsReal = [&](qreal size) { return FitsAt(sizes.At(size), label, room); };

    // The search starts from a guess: the text covers an area that grows
    // with the square of its size, about as many average letters as it has,
    // each a line high.
    const qreal area = static_cast<qreal>(text.size()) * copy.averageCharWidth() *
                       (copy.ascent() + copy.descent() + copy.leading());
    const qreal guess = sizes.Own() * std::sqrt(static_cast<qreal>(room.width()) * room.height() /
                                                std::max(1.0, area));
    // The copies' answer is where Qt's own measure of the real font starts:
    // the size found is set up for real to draw with, and should it not fit
    // after all, the next smaller one is tried.
    const qreal found = copiesServe ? LargestFittingSize(sizes, guess, fitsCopy)
                                    : LargestFittingSize(sizes, guess, fitsReal);
    const qreal size = FittingFrom(sizes, found, fitsReal);
    label->setFont(sizes.At(size));
}

QRect TextArea(const QLineEdit* edit, const QFont& font)
{
    // As QLineEdit describes its frame to the style.
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.fontMetrics = QFontMetrics(font);
    option.rect = edit->contentsRect();
    option.lineWidth = edit->hasFrame()
                           ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                           : 0;
    option.state |= QStyle::State_Sunken;
    if (edit->isReadOnly()) {
        option.state |= QStyle::State_ReadOnly;
    }
    return edit->style()
        ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
        .marginsRemoved(edit->textMargins())
        .adjusted(LineEditPadding, 0, -LineEditPadding, 0);
}

void FitDigits(QLineEdit* edit, int digits)
{
    // How much of the room the digits take at a font: 1 or less fits.
    const auto share = [&](const QFont& candidate) {
        // Digits are the same width in most fonts, but not in all: ten of
        // the widest one cover every reading. QLineEdit scrolls as soon as
        // the text, rounded to the pixel, and one pixel for the cursor
        // overflow its room.
        const QFontMetricsF metrics(candidate);
        qreal widest = 0;
        for (char digit = '0'; digit <= '9'; ++digit) {
            widest = std::max(widest, metrics.horizontalAdvance(QLatin1Char(digit)));
        }
        const int room = TextArea(edit, candidate).width();
        return room > 0 ? (qRound(widest * digits) + 1.0) / room
                        : std::numeric_limits<qreal>::infinity();
    };
    QFont font = edit->font();
    if (share(font) <= 1.0) {
        return;
    }
    // A bitmap font comes in a few sizes, and asked for a smaller one draws
    // at the smallest it has: Windows' "MS Sans Serif" is one, with larger
    // glyphs at a higher DPI. A smaller size is found in an outline font,
    // which Qt finds in its place.
    const QFontInfo drawn(font);
    if (!QFontDatabase::isSmoothlyScalable(drawn.family(), drawn.styleName())) {
        font.setStyleStrategy(QFont::ForceOutline);
    }
    const FontSizes sizes(font);
    const qreal ownShare = share(sizes.At(sizes.Own()));
    edit->setFont(sizes.At(LargestFittingSize(
        sizes, sizes.Own() / ownShare, [&](qreal size) { return share(sizes.At(size)) <= 1.0; })));
}

}  // namespace velmarin
