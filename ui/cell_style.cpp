#include "cell_style.h"

#include <QCheckBox>
#include <QImage>
#include <QPainter>
#include <QStyleOptionButton>
#include <algorithm>

namespace velmarin {

CellStyle::CellStyle(QStyle* base, int cellSide) : QProxyStyle(base), cellSide_(cellSide) {}

int CellStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                           const QWidget* widget) const
{
    const int size = QProxyStyle::pixelMetric(metric, option, widget);
    if (metric == PM_IndicatorWidth || metric == PM_IndicatorHeight) {
        return std::min(size, cellSide_);
    }
    return size;
}

QRect CellStyle::subElementRect(SubElement element, const QStyleOption* option,
                                const QWidget* widget) const
{
    switch (element) {
    case SE_CheckBoxIndicator:
    case SE_CheckBoxFocusRect: {
        // Centred in the cell; with no caption, the focus frame goes round
        // the indicator itself, as most styles draw it.
        const int side = std::min(pixelMetric(PM_IndicatorWidth, option, widget),
                                  pixelMetric(PM_IndicatorHeight, option, widget));
        const int offset = (cellSide_ - side) / 2;
        return {option->rect.topLeft() + QPoint(offset, offset), QSize(side, side)};
    }
    default:
        return QProxyStyle::subElementRect(element, option, widget);
    }
}

bool IndicatorFitsCell(const QCheckBox* box, int cellSide)
{
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect cell(box->rect().topLeft(), QSize(cellSide, cellSide));
    const QStyle* style = box->style();
    return cell.contains(style->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box)) &&
           cell.contains(style->subElementRect(QStyle::SE_CheckBoxFocusRect, &option, box));
}

bool DrawsInsideCell(const QCheckBox* box, int cellSide)
{
    // Drawn as it looks at its fullest: ticked, focused and under the mouse.
    // Styles draw focus frames where they like, so only pixels tell.
    QStyleOptionButton option;
    option.initFrom(box);
    option.state |= QStyle::State_On | QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange |
                    QStyle::State_MouseOver;
    const int margin = box->width();
    QImage image(box->size() + QSize(2 * margin, 2 * margin), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.translate(margin, margin);
    box->style()->drawControl(QStyle::CE_CheckBox, &option, &painter, box);
    painter.end();

    const QRect cell(margin, margin, cellSide, cellSide);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 0 && !cell.contains(x, y)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace velmarin
