// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
#include "puzzle_content.h"

#include <algorithm>
#include <stdexcept>

namespace velmarin {

// Inverts CellOrder by linear search, the position found being the cell number: box 32 is at
// position 24, so row 2, column 2 from 0. TaskText takes its number through SumText, so target and
// read-out have identical digits.
int CellOfBox(BoxIndex index)
{
    const auto* cell = std::find(CellOrder.begin(), CellOrder.end(), index);
    if (cell == CellOrder.end()) {
        throw std::out_of_range("no box " + std::to_string(index) + " in the grid");
    }
    return static_cast<int>(cell - CellOrder.begin());
}

std::string TaskText()
{
    return "Каждому флажку присвоено какое-то числовое значение. Вам необходимо отметить строго "
           "определенные флажки так, чтобы сумма присвоенных им значений, отображаемая в окошке "
           "справа, равнялась " +
           SumText(static_cast<double>(PuzzleTarget)) + '.';
}

}  // namespace velmarin
