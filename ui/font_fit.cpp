#include "font_fit.h"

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

// Sizes go down in quarter points.
constexpr qreal FontSizeStep = 0.25;

QFont AtSize(QFont font, qreal pointSize)
{
    font.setPointSizeF(pointSize);
    return font;
}

// The largest size in quarter points below `ownSize` at which `fits` holds,
// for a text known not to fit at `ownSize` itself. Every size tried costs a
// layout, so the walk starts from the caller's best guess and takes a step
// or two. Nothing stops it short of the smallest step, so the text is never
// left to overflow.
qreal LargestFittingSizeBelow(qreal ownSize, qreal guess, const std::function<bool(qreal)>& fits)
{
    qreal size = std::clamp(std::floor(guess / FontSizeStep) * FontSizeStep, FontSizeStep,
                            std::max(FontSizeStep, ownSize - FontSizeStep));
    if (fits(size)) {
        while (size + FontSizeStep < ownSize && fits(size + FontSizeStep)) {
            size += FontSizeStep;
        }
    } else {
        while (size > FontSizeStep) {
            size -= FontSizeStep;
            if (fits(size)) {
                break;
            }
        }
    }
    return size;
}

// The whole pixels Qt sets a font of `pointSize` up at, at `dpi`: it rounds
// to the hundredth, and then to the pixel.
qreal PixelSize(qreal pointSize, int dpi)
{
    return qRound(std::floor(pointSize * dpi / 72 * 100 + 0.5) / 100);
}

// QPainter starts each line of a wrapped text on a whole pixel, below the
// line before and the font's leading.
qreal AddLine(qreal height, qreal leading, qreal lineHeight)
{
    return std::ceil(height + leading) + lineHeight;
}

// The height of `lines` lines of a font's text, from the top of the first.
qreal LinesHeight(int lines, const QRawFont& font)
{
    qreal height = -font.leading();
    for (int line = 0; line < lines; ++line) {
        height = AddLine(height, font.leading(), font.ascent() + font.descent());
    }
    return height;
}

// How a text lays out at one font, as QPainter lays out text in a
// rectangle, word-wrapped to its width.
struct Wrapped {
    QSize needed;  // the rectangle the text covers
    int lines = 0;
};

Wrapped WordWrap(const QString& text, const QRawFont& font, int width)
{
    QTextLayout layout(text);
    layout.setRawFont(font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    Wrapped wrapped;
    qreal height = -font.leading();
    qreal widest = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        height = AddLine(height, font.leading(), line.ascent() + line.descent());
        widest = std::max(widest, line.naturalTextWidth());
        ++wrapped.lines;
    }
    layout.endLayout();
    wrapped.needed = QSize(qCeil(widest), qCeil(height));
    return wrapped;
}

// How wide each word of a text is at a font, with the space after it.
QList<qreal> WordWidths(const QString& text, const QRawFont& font)
{
    QList<qreal> widths;
    for (const QString& word : text.split(u' ')) {
        qreal width = 0;
        for (const QPointF& advance :
             font.advancesForGlyphIndexes(font.glyphIndexesForString(word + u' '))) {
            width += advance.x();
        }
        widths.append(width);
    }
    return widths;
}

// Whether a text whose words are `words` wide at one font fits `area` at
// `zoom` times that font's size: the words keep their widths in proportion
// to the size, and the lines their height, give or take a pixel.
bool LikelyFits(const QList<qreal>& words, const QRawFont& font, qreal zoom, QSize area)
{
    int lines = 1;
    qreal line = 0;
    for (const qreal word : words) {
        if (line > 0 && (line + word) * zoom > area.width()) {
            ++lines;
            line = 0;
        }
        line += word;
    }
    qreal height = -font.leading() * zoom;
    for (int i = 0; i < lines; ++i) {
        height = AddLine(height, font.leading() * zoom, (font.ascent() + font.descent()) * zoom);
    }
    return height <= area.height();
}

}  // namespace

void FitWrappedText(QLabel* label, int height)
{
    QRect area = label->contentsRect();
    area.setHeight(std::min(area.height(), height));
    const QString text = label->text();
    const QFont font = label->font();
    const qreal ownSize = font.pointSizeF();
    const auto fits = [&](const QSize& needed) {
        return needed.height() <= area.height() && needed.width() <= area.width();
    };

    // Setting a font up at a size asks fontconfig how to render it, the
    // dearest part of start-up. So the font is set up at its own size, and at
    // the size likeliest to fit, which the label will then draw with; other
    // sizes are measured with copies of the font scaled to their pixels. Qt
    // sets every size of a face up alike, so a copy lays text out as the font
    // at that size will. Should Qt's pixels not be those reckoned here, each
    // size is set up after all.
    const QRawFont own = QRawFont::fromFont(font);
    const int dpi = label->logicalDpiY();
    const bool scalable = own.isValid() && own.pixelSize() == PixelSize(ownSize, dpi);
    const auto scaled = [&](qreal size) {
        if (scalable) {
            QRawFont copy = own;
            copy.setPixelSize(PixelSize(size, dpi));
            if (copy.isValid()) {
                return copy;
            }
        }
        return QRawFont::fromFont(AtSize(font, size));
    };

    if (fits(WordWrap(text, own, area.width()).needed)) {
        return;
    }
    const QList<qreal> words = WordWidths(text, own);
    qreal likeliest = FontSizeStep;
    for (qreal size = ownSize - FontSizeStep; size > FontSizeStep; size -= FontSizeStep) {
        const qreal zoom = scalable ? PixelSize(size, dpi) / own.pixelSize() : size / ownSize;
        if (zoom < 1 && LikelyFits(words, own, zoom, area.size())) {
            likeliest = size;
            break;
        }
    }

    // Sizes a quarter point apart often share their pixels. A larger size
    // takes at least as many lines as a smaller one, so the lines that fit
    // at one size rule many larger sizes out without laying the text out.
    std::map<qreal, bool> fitsByPixels;
    qreal largestFit = 0;
    int linesAtLargestFit = 0;
    const qreal size = LargestFittingSizeBelow(ownSize, likeliest, [&](qreal candidate) {
        const qreal key = scalable ? PixelSize(candidate, dpi) : candidate;
        if (const auto known = fitsByPixels.find(key); known != fitsByPixels.end()) {
            return known->second;
        }
        bool fitsHere = false;
        if (candidate < largestFit || !scalable ||
            LinesHeight(linesAtLargestFit, scaled(candidate)) <= area.height()) {
            const Wrapped wrapped =
                WordWrap(text,
                         candidate == likeliest ? QRawFont::fromFont(AtSize(font, candidate))
                                                : scaled(candidate),
                         area.width());
            fitsHere = fits(wrapped.needed);
            if (fitsHere && candidate > largestFit) {
                largestFit = candidate;
                linesAtLargestFit = wrapped.lines;
            }
        }
        fitsByPixels.emplace(key, fitsHere);
        return fitsHere;
    });
    label->setFont(AtSize(font, size));
}

namespace {

// The width, in pixels, that a line edit leaves for text at a font: its
// style's contents rectangle less its text margins and the two pixels that
// QLineEdit keeps free on either side.
int TextRoom(const QLineEdit* edit, const QFont& font)
{
    // As QLineEdit describes its frame to the style. Some styles drop the
    // frame when the font is too tall for it, so the room depends on the font.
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
    const QRect contents = edit->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                               .marginsRemoved(edit->textMargins());
    return contents.width() - 2 * LineEditPadding;
}

}  // namespace

void FitDigits(QLineEdit* edit, int digits)
{
    const QFont font = edit->font();
    // How much of the room the digits take at a size: 1 or less fits.
    const auto share = [&](qreal size) {
        // Digits are the same width in most fonts, but not in all: ten of
        // the widest one cover every reading. QLineEdit scrolls as soon as
        // the text and one pixel for the cursor overflow its room.
        const QFont candidate = AtSize(font, size);
        const QFontMetricsF metrics(candidate);
        qreal widest = 0;
        for (char digit = '0'; digit <= '9'; ++digit) {
            widest = std::max(widest, metrics.horizontalAdvance(QLatin1Char(digit)));
        }
        const int room = TextRoom(edit, candidate);
        return room > 0 ? (std::ceil(widest * digits) + 1) / room
                        : std::numeric_limits<qreal>::infinity();
    };
    const qreal ownSize = font.pointSizeF();
    const qreal ownShare = share(ownSize);
    if (ownShare <= 1.0) {
        return;
    }
    edit->setFont(
        AtSize(font, LargestFittingSizeBelow(ownSize, ownSize / ownShare,
                                             [&](qreal size) { return share(size) <= 1.0; })));
}

}  // namespace velmarin
