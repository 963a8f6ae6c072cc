#include "font_fit.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace velmarin {

namespace {

// QLineEdit's own horizontal padding inside the style's contents rectangle.
constexpr int LineEditPadding = 2;

// Sizes go down in quarter points.
constexpr qreal FontSizeStep = 0.25;

// How much of its room a text takes at a font: 1 or less fits. It must grow
// with the font's size.
using RoomTaken = std::function<qreal(const QFont&)>;

// A first guess at the size that fits, given how much of its room the text
// takes at the font's own size.
using Guess = std::function<qreal(qreal ownShare)>;

QFont AtSize(QFont font, qreal pointSize)
{
    font.setPointSizeF(pointSize);
    return font;
}

// The largest size in quarter points, no larger than the font's own, at
// which the text fits; the font's own size whenever that fits. Without a
// guess, the search starts from the size that scales the text's share of
// its room down to 1.
qreal LargestFittingPointSize(const QFont& font, const RoomTaken& roomTaken,
                              const Guess& guess = {})
{
    const qreal ownSize = font.pointSizeF();
    const qreal ownShare = roomTaken(font);
    if (ownShare <= 1.0) {
        return ownSize;
    }
    // Every size tried sets up a font of its own, the dearest part of
    // start-up, so the walk to the largest size that fits starts from the
    // caller's best guess and takes a step or two. Nothing stops it short of
    // the smallest step, so the text is never left to overflow.
    const auto fits = [&](qreal size) { return roomTaken(AtSize(font, size)) <= 1.0; };
    const qreal guessed = guess ? guess(ownShare) : ownSize / ownShare;
    qreal size = std::clamp(std::floor(guessed / FontSizeStep) * FontSizeStep, FontSizeStep,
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

// Where a word-wrapped text will fit, reckoned from its layout at the
// font's own size: the words keep their widths in proportion to the size,
// and the lines their spacing, give or take a pixel of rounding. A smaller
// font also wraps into fewer lines, which scaling the height alone misses.
qreal GuessWrappedSize(const QFont& font, const QString& text, QSize area)
{
    const QFontMetricsF metrics(font);
    QList<qreal> words;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        words.append(metrics.horizontalAdvance(word));
    }
    const qreal space = metrics.horizontalAdvance(u' ');
    const qreal ownSize = font.pointSizeF();
    for (int steps = qFloor(ownSize / FontSizeStep) - 1; steps > 1; --steps) {
        const qreal size = steps * FontSizeStep;
        const qreal zoom = size / ownSize;
        int lines = 1;
        qreal line = 0;
        for (const qreal word : std::as_const(words)) {
            if (line > 0 && (line + space + word) * zoom > area.width()) {
                ++lines;
                line = word;
            } else {
                line += (line > 0 ? space : 0) + word;
            }
        }
        if (lines * metrics.lineSpacing() * zoom <= area.height()) {
            return size;
        }
    }
    return FontSizeStep;
}

}  // namespace

void FitWrappedText(QLabel* label, int height)
{
    QRect area = label->contentsRect();
    area.setHeight(std::min(area.height(), height));
    const int flags = static_cast<int>(label->alignment()) | Qt::TextWordWrap;
    const QString text = label->text();
    const QFont font = label->font();
    const qreal size = LargestFittingPointSize(
        font,
        [&](const QFont& candidate) {
            const QRect needed = QFontMetrics(candidate).boundingRect(area, flags, text);
            return std::max(qreal(needed.height()) / area.height(),
                            qreal(needed.width()) / area.width());
        },
        [&](qreal /*ownShare*/) { return GuessWrappedSize(font, text, area.size()); });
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
    const qreal size = LargestFittingPointSize(edit->font(), [&](const QFont& font) {
        // Digits are the same width in most fonts, but not in all: ten of
        // the widest one cover every reading. QLineEdit scrolls as soon as
        // the text and one pixel for the cursor overflow its room.
        const QFontMetricsF metrics(font);
        qreal widest = 0;
        for (char digit = '0'; digit <= '9'; ++digit) {
            widest = std::max(widest, metrics.horizontalAdvance(QLatin1Char(digit)));
        }
        const int room = TextRoom(edit, font);
        return room > 0 ? (std::ceil(widest * digits) + 1) / room
                        : std::numeric_limits<qreal>::infinity();
    });
    edit->setFont(AtSize(edit->font(), size));
}

}  // namespace velmarin
