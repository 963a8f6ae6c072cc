// The grid's boxes sit one pitch apart, a pitch of 16 pixels at 96 DPI. Some
// widget styles draw a check box's indicator larger than that (Adwaita's is
// 22 pixels), and the neighbouring boxes would cut it off. For those styles
// the boxes, and nothing else in the window, get the same style with the
// indicator made to fit its cell.
#pragma once

#include <QProxyStyle>

class QCheckBox;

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

// Whether the box's style puts its indicator and focus frame inside the
// box's top-left cellSide x cellSide square, by the style's own account.
[[nodiscard]] bool IndicatorFitsCell(const QCheckBox* box, int cellSide);

}  // namespace velmarin
