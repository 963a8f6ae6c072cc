// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
#include "cell_style.h"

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

}  // namespace velmarin
