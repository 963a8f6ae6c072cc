// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
// The grid's boxes sit one pitch apart, a pitch of 16 pixels at 96 DPI. Some
// widget styles draw a check box's indicator larger than that (Adwaita's is
// 22 pixels), and the neighbouring boxes would cut it off. The boxes, and
// nothing else in the window, are drawn through this proxy of the window's
// style, which makes the indicator no larger than a cell: where it already
// fits, the style draws as it always does.
#pragma once

#include <QProxyStyle>

namespace velmarin {

class CellStyle : public QProxyStyle {
    Q_OBJECT

public:
    // Takes ownership of `base`.
    CellStyle(QStyle* base, int cellSide);

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;

private:
    int cellSide_;
};

}  // namespace velmarin
