// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
#include "puzzle_content.h"

namespace velmarin {

// The target goes through SumText, as the read-out's sums do, so the number in the task is written
// just as the read-out shows it when reached.
QString TaskText()
{
    // The cast to double is exact: 6157284903 lies far below 2^53.
    return QStringLiteral(
               "Каждому флажку присвоено какое-то числовое значение. Вам необходимо отметить "
               "строго определенные флажки так, чтобы сумма присвоенных им значений, "
               "отображаемая в окошке справа, равнялась ") +
           QString::fromStdString(SumText(static_cast<double>(PuzzleTarget))) + u'.';
}

}  // namespace velmarin
