// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
// The puzzle itself: the number the player has to reach, where each box
// sits in the grid, and the texts a player reads. Changing the target or
// the order makes a different puzzle; nothing else in the program depends
// on their particular values.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "box_values.h"
#include "window_layout.h"

namespace velmarin {

// Ten digits, and no more than the sum of all boxes, so exactly one set of
// boxes reaches it. Sixteen of its thirty-three bits are set.
inline constexpr std::uint64_t PuzzleTarget = 6157284903;

// The box index in each grid cell, cells numbered row by row from the top
// left. Scrambled, so that a box's place does not give its value away.
inline constexpr std::array<BoxIndex, BoxCount> CellOrder{
    20, 25, 12, 6,  28, 29, 14, 1,  16, 2,  22,  // top row
    17, 26, 21, 5,  31, 0,  4,  15, 24, 23, 13,  // middle row
    30, 8,  32, 19, 9,  27, 11, 7,  3,  18, 10,  // bottom row
};

static_assert(GridColumns * GridRows == BoxCount, "every box needs exactly one cell");

// The cell that holds a box; throws std::out_of_range for an index outside
// 0..32.
[[nodiscard]] int CellOfBox(BoxIndex index);

// The texts, in UTF-8: the window's title, and the task as the player reads
// it, ending with the target number.
inline constexpr const char* WindowTitle = "Вельмарин";
[[nodiscard]] std::string TaskText();

}  // namespace velmarin
