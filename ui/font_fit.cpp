#include "font_fit.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QRawFont>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QtEndian>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>

#include "readout.h"

namespace velmarin {

namespace {

// Sizes go down in quarter points.
constexpr qreal FontSizeStep = 0.25;

QFont AtSize(QFont font, qreal pointSize)
{
    font.setPointSizeF(pointSize);
    return font;
}

// The largest quarter point below a size.
qreal StepBelow(qreal size) { return std::ceil(size / FontSizeStep) * FontSizeStep - FontSizeStep; }

// The largest size at which `fits` holds: `ownSize` itself, or else a
// quarter point below it. Every size tried costs a layout, so the walk
// starts from the caller's best guess and takes a step or two. Nothing
// stops it short of the smallest step, so the text is never left to
// overflow.
qreal LargestFittingSize(qreal ownSize, qreal guess, const std::function<bool(qreal)>& fits)
{
    const auto stepAbove = [ownSize](qreal size) { return std::min(ownSize, size + FontSizeStep); };
    qreal size = guess >= ownSize
                     ? ownSize
                     : std::max(FontSizeStep, std::floor(guess / FontSizeStep) * FontSizeStep);
    if (fits(size)) {
        while (size < ownSize && fits(stepAbove(size))) {
            size = stepAbove(size);
        }
    } else {
        while (size > FontSizeStep) {
            size = StepBelow(size);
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

// Each glyph's advance at a font, in pixels. Loading a glyph to learn its
// advance costs far more than reading it from the font's table of
// horizontal metrics, so the table is read where the font has one.
QList<qreal> GlyphAdvances(const QRawFont& font, const QList<quint32>& glyphs)
{
    QList<qreal> advances;
    const QByteArray header = font.fontTable("hhea");
    const QByteArray table = font.fontTable("hmtx");
    constexpr int MetricsCountAt = 34;  // in the header; each metric is 4 bytes
    const int metrics = header.size() >= MetricsCountAt + 2
                            ? qFromBigEndian<quint16>(header.constData() + MetricsCountAt)
                            : 0;
    if (metrics > 0 && table.size() >= qsizetype{4} * metrics && font.unitsPerEm() > 0) {
        const qreal scale = font.pixelSize() / font.unitsPerEm();
        for (const quint32 glyph : glyphs) {
            // Glyphs past the last metric share its advance.
            const quint32 metric = std::min<quint32>(glyph, metrics - 1);
            advances.append(qFromBigEndian<quint16>(table.constData() + qsizetype{4} * metric) *
                            scale);
        }
        return advances;
    }
    for (const QPointF& advance : font.advancesForGlyphIndexes(glyphs)) {
        advances.append(advance.x());
    }
    return advances;
}

// How wide each word of a text is at a font, with the space after it.
QList<qreal> WordWidths(const QString& text, const QRawFont& font)
{
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    const quint32 space = font.glyphIndexesForString(QStringLiteral(" ")).value(0);
    QList<quint32> distinct = glyphs;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    const QList<qreal> advances = GlyphAdvances(font, distinct);
    QList<qreal> widths{0};
    for (const quint32 glyph : glyphs) {
        const auto at = std::lower_bound(distinct.cbegin(), distinct.cend(), glyph);
        widths.back() += advances.at(at - distinct.cbegin());
        if (glyph == space) {
            widths.append(0);
        }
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
          room_(label->contentsRect().width(), std::min(label->contentsRect().height(), height)),
          own_(QRawFont::fromFont(font_)),
          dpi_(label->logicalDpiY()),
          scalable_(own_.isValid() && own_.pixelSize() == PixelSize(OwnSize(), dpi_))
    {
    }

    [[nodiscard]] qreal OwnSize() const { return font_.pointSizeF(); }
    [[nodiscard]] QFont AtSize(qreal pointSize) const { return velmarin::AtSize(font_, pointSize); }

    // The largest size, up to the font's own, that a model of the wrapping
    // expects to fit: the words keep their widths in proportion to the size,
    // and the lines their height, give or take a pixel.
    [[nodiscard]] qreal LikeliestSize() const
    {
        const QList<qreal> words = WordWidths(text_, own_);
        const qreal lineHeight = own_.ascent() + own_.descent();
        // The font's own size, then each quarter point below it.
        const int stepsBelow = qCeil(OwnSize() / FontSizeStep) - 1;
        for (int step = stepsBelow + 1; step > 1; --step) {
            const qreal size = step > stepsBelow ? OwnSize() : step * FontSizeStep;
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
            if (LinesHeight(lines, lineHeight * zoom, own_.leading() * zoom) <= room_.height()) {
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
            // At the font's own pixels the copy stays the font itself.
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
    const qreal likeliest = fit.LikeliestSize();
    label->setFont(fit.AtSize(LargestFittingSize(
        fit.OwnSize(), likeliest, [&](qreal size) { return fit.FitsAt(size, likeliest); })));
}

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
        const int room = TextArea(edit, candidate).width();
        return room > 0 ? (std::ceil(widest * digits) + 1) / room
                        : std::numeric_limits<qreal>::infinity();
    };
    const qreal ownSize = font.pointSizeF();
    const qreal ownShare = share(ownSize);
    if (ownShare <= 1.0) {
        return;
    }
    edit->setFont(AtSize(font, LargestFittingSize(ownSize, ownSize / ownShare,
                                                  [&](qreal size) { return share(size) <= 1.0; })));
}

}  // namespace velmarin
