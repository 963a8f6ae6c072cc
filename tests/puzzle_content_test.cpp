// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
#include "puzzle_content.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <string>

namespace velmarin {
namespace {

TEST(PuzzleContent, TargetHasTenDigitsAndAGoodMixOfBoxes)
{
    EXPECT_EQ(std::to_string(PuzzleTarget).size(), 10U);
    EXPECT_LE(PuzzleTarget, (std::uint64_t{1} << BoxCount) - 1);
    // Neither almost every box nor almost none: a third to two thirds.
    const int ticked = std::popcount(PuzzleTarget);
    EXPECT_GE(ticked, BoxCount / 3);
    EXPECT_LE(ticked, 2 * BoxCount / 3);
}

TEST(PuzzleContent, CellOrderPlacesEveryBoxOnce)
{
    auto sorted = CellOrder;
    std::sort(sorted.begin(), sorted.end());
    for (BoxIndex i = 0; i < BoxCount; ++i) {
        EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i);
    }
}

// The grid must not give the values away: the boxes follow neither rows nor
// columns, forwards or backwards.
TEST(PuzzleContent, CellOrderFollowsNoReadingOrder)
{
    auto cellOf = [](int row, int column) { return row * GridColumns + column; };
    std::array<BoxIndex, BoxCount> rowWise{};
    std::array<BoxIndex, BoxCount> columnWise{};
    for (int row = 0; row < GridRows; ++row) {
        for (int column = 0; column < GridColumns; ++column) {
            const auto cell = static_cast<std::size_t>(cellOf(row, column));
            rowWise[cell] = cellOf(row, column);
            columnWise[cell] = column * GridRows + row;
        }
    }
    auto reversed = [](auto order) {
        std::reverse(order.begin(), order.end());
        return order;
    };
    EXPECT_NE(CellOrder, rowWise);
    EXPECT_NE(CellOrder, reversed(rowWise));
    EXPECT_NE(CellOrder, columnWise);
    EXPECT_NE(CellOrder, reversed(columnWise));

    // Nor do long runs of consecutive indices sit side by side.
    int neighboursInSequence = 0;
    for (std::size_t cell = 1; cell < CellOrder.size(); ++cell) {
        neighboursInSequence += CellOrder[cell] == CellOrder[cell - 1] + 1;
    }
    EXPECT_LE(neighboursInSequence, 3);
}

}  // namespace
}  // namespace velmarin
