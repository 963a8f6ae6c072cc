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

// The height of `lines` lines of text, from the top of the first.
qreal LinesHeight(int lines, qreal lineHeight, qreal leading)
{
    qreal height = -leading;
    for (int line = 0; line < lines; ++line) {
        height = AddLine(height, leading, lineHeight);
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

// Finds the sizes at which a label's word-wrapped text fits its room.
//
// Setting a font up at a size asks fontconfig how to render it, the dearest
// part of start-up. So the font is set up at its own size, and at the size
// likeliest to fit, which the label will then draw with; other sizes are
// measured with copies of the font scaled to their pixels. Qt sets every
// size of a face up alike, so a copy lays text out as the font at that size
// will. Should Qt's pixels not be those reckoned here, each size is set up
// after all.
class TextFit {
public:
    TextFit(const QLabel* label, int height)
        : text_(label->text()),
          font_(label->font()),
          room_(label->contentsRect().size().boundedTo({label->contentsRect().width(), height})),
          own_(QRawFont::fromFont(font_)),
          dpi_(label->logicalDpiY()),
          scalable_(own_.isValid() && own_.pixelSize() == PixelSize(OwnSize(), dpi_))
    {
    }

    [[nodiscard]] qreal OwnSize() const { return font_.pointSizeF(); }
    [[nodiscard]] QFont AtSize(qreal pointSize) const { return velmarin::AtSize(font_, pointSize); }

    [[nodiscard]] bool FitsAtOwnSize() const { return Fits(WordWrap(text_, own_, room_.width())); }

    // The largest size below the font's own that a model of the wrapping
    // expects to fit: the words keep their widths in proportion to the size,
    // and the lines their height, give or take a pixel.
    [[nodiscard]] qreal LikeliestSize() const
    {
        const QList<qreal> words = WordWidths(text_, own_);
        const qreal lineHeight = own_.ascent() + own_.descent();
        for (qreal size = OwnSize() - FontSizeStep; size > FontSizeStep; size -= FontSizeStep) {
            const qreal zoom =
                scalable_ ? PixelSize(size, dpi_) / own_.pixelSize() : size / OwnSize();
            int lines = 1;
            qreal line = 0;
            for (const qreal word : words) {
                if (line > 0 && (line + word) * zoom > room_.width()) {
                    ++lines;
                    line = 0;
                }
                line += word;
            }
            if (zoom < 1 &&
                LinesHeight(lines, lineHeight * zoom, own_.leading() * zoom) <= room_.height()) {
                return size;
            }
        }
        return FontSizeStep;
    }

    // Whether the text fits at a size. The size `real` is set up for real;
    // the others are measured with scaled copies where they can be.
    [[nodiscard]] bool FitsAt(qreal size, qreal real)
    {
        // Sizes a quarter point apart often share their pixels.
        const qreal key = scalable_ ? PixelSize(size, dpi_) : size;
        if (const auto known = fitsByKey_.find(key); known != fitsByKey_.end()) {
            return known->second;
        }
        bool fits = false;
        if (!RuledOut(size)) {
            const Wrapped wrapped =
                WordWrap(text_, size == real ? QRawFont::fromFont(AtSize(size)) : Scaled(size),
                         room_.width());
            fits = Fits(wrapped);
            if (fits && size > largestFit_) {
                largestFit_ = size;
                linesAtLargestFit_ = wrapped.lines;
            }
        }
        fitsByKey_.emplace(key, fits);
        return fits;
    }

private:
    [[nodiscard]] bool Fits(const Wrapped& wrapped) const
    {
        return wrapped.needed.height() <= room_.height() && wrapped.needed.width() <= room_.width();
    }

    [[nodiscard]] QRawFont Scaled(qreal size) const
    {
        if (scalable_) {
            QRawFont copy = own_;
            copy.setPixelSize(PixelSize(size, dpi_));
            if (copy.isValid()) {
                return copy;
            }
        }
        return QRawFont::fromFont(AtSize(size));
    }

    // A larger size takes at least as many lines as a smaller one, so the
    // lines that fit at one size show many larger sizes too tall without
    // laying the text out.
    [[nodiscard]] bool RuledOut(qreal size) const
    {
        if (!scalable_ || linesAtLargestFit_ == 0 || size < largestFit_) {
            return false;
        }
        const QRawFont font = Scaled(size);
        return LinesHeight(linesAtLargestFit_, font.ascent() + font.descent(), font.leading()) >
               room_.height();
    }

    QString text_;
    QFont font_;
    QSize room_;
    QRawFont own_;
    int dpi_;
    bool scalable_;
    std::map<qreal, bool> fitsByKey_;
    qreal largestFit_ = 0;
    int linesAtLargestFit_ = 0;
};

}  // namespace

void FitWrappedText(QLabel* label, int height)
{
    TextFit fit(label, height);
    if (fit.FitsAtOwnSize()) {
        return;
    }
    const qreal likeliest = fit.LikeliestSize();
    label->setFont(fit.AtSize(LargestFittingSizeBelow(
        fit.OwnSize(), likeliest, [&](qreal size) { return fit.FitsAt(size, likeliest); })));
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
