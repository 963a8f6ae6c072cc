#include "font_fit.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <cmath>
#include <limits>

namespace velmarin {

namespace {

// QLineEdit's own horizontal padding inside the style's contents rectangle.
constexpr int LineEditPadding = 2;

QFont AtSize(QFont font, qreal pointSize)
{
    font.setPointSizeF(pointSize);
    return font;
}

}  // namespace

qreal LargestFittingPointSize(const QFont& font, const RoomTaken& roomTaken)
{
    const qreal ownSize = font.pointSizeF();
    const qreal ownShare = roomTaken(font);
    if (ownShare <= 1.0) {
        return ownSize;
    }
    const auto fits = [&](qreal size) { return roomTaken(AtSize(font, size)) <= 1.0; };
    // Text shrinks about in proportion with its font, so the size that
    // scales its share down to 1 fits, or nearly. Start there and walk to
    // the largest size that fits: two or three fonts set up rather than one
    // for every step. Nothing stops the walk short of the smallest step, so
    // the text is never left to overflow.
    qreal size =
        std::max(FontSizeStep, std::floor(ownSize / ownShare / FontSizeStep) * FontSizeStep);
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

void FitWrappedText(QLabel* label, int height)
{
    QRect area = label->contentsRect();
    area.setHeight(std::min(area.height(), height));
    const int flags = static_cast<int>(label->alignment()) | Qt::TextWordWrap;
    const QString text = label->text();
    const qreal size = LargestFittingPointSize(label->font(), [&](const QFont& font) {
        const QRect needed = QFontMetrics(font).boundingRect(area, flags, text);
        return std::max(qreal(needed.height()) / area.height(),
                        qreal(needed.width()) / area.width());
    });
    label->setFont(AtSize(label->font(), size));
}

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
