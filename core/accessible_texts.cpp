// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
#include "accessible_texts.h"

#include "window_layout.h"

namespace velmarin {

// Builds the spoken phrases from the grid's geometry and the read-out's text: cell 12 has row 1
// and column 1 counted from 0, so it becomes "Ряд 2, столбец 2".
std::string BoxPlaceName(int cell)
{
    return "Ряд " + std::to_string(CellRow(cell) + 1) + ", столбец " +
           std::to_string(CellColumn(cell) + 1);
}

std::string SumAnnouncement(std::string_view readout, bool solved)
{
    // An empty read-out means a zero sum, so solved is not consulted here.
    if (readout.empty()) {
        return "Сумма: ни один флажок не отмечен";
    }
    std::string said = "Сумма: ";
    said += readout;
    return solved ? said + ", задача решена" : said;
}

}  // namespace velmarin
