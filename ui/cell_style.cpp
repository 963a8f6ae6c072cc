#include "cell_style.h"

#include <QCheckBox>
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

bool IndicatorFitsCell(const QCheckBox* box, int cellSide)
{
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect cell(box->rect().topLeft(), QSize(cellSide, cellSide));
    const QStyle* style = box->style();
    return cell.contains(style->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box)) &&
           cell.contains(style->subElementRect(QStyle::SE_CheckBoxFocusRect, &option, box));
}

}  // namespace velmarin
