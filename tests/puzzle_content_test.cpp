// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
#include "puzzle_content.h"

#include "accessible_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <stdexcept>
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

TEST(PuzzleContent, CellOfBoxIsWhereTheBoxSits)
{
    for (int cell = 0; cell < BoxCount; ++cell) {
        EXPECT_EQ(CellOfBox(CellOrder[static_cast<std::size_t>(cell)]), cell);
    }
    for (const BoxIndex bad : {-1, BoxCount}) {
        EXPECT_THROW((void)CellOfBox(bad), std::out_of_range) << "index " << bad;
    }
}

TEST(PuzzleContent, TaskEndsWithTheTargetInTenDigits)
{
    const std::string task = TaskText();
    EXPECT_EQ(task.rfind("Каждому флажку присвоено какое-то числовое значение.", 0), 0U);
    EXPECT_TRUE(task.ends_with(", равнялась " + std::to_string(PuzzleTarget) + ".")) << task;
}

// Names tell a box's place, counted from 1, and nothing of its value.
TEST(AccessibleTexts, BoxesAreNamedByTheirPlace)
{
    EXPECT_EQ(BoxPlaceName(0), "Ряд 1, столбец 1");
    EXPECT_EQ(BoxPlaceName(10), "Ряд 1, столбец 11");
    EXPECT_EQ(BoxPlaceName(11), "Ряд 2, столбец 1");
    EXPECT_EQ(BoxPlaceName(32), "Ряд 3, столбец 11");
}

TEST(AccessibleTexts, EachTickIsToldItsSum)
{
    struct Case {
        const char* readout;
        bool solved;
        const char* said;
    };
    for (const Case& c :
         {Case{"", false, "Сумма: ни один флажок не отмечен"}, Case{"1", false, "Сумма: 1"},
          Case{"8589934591", false, "Сумма: 8589934591"},
          Case{"6157284903", true, "Сумма: 6157284903, задача решена"}}) {
        EXPECT_EQ(SumAnnouncement(c.readout, c.solved), c.said);
    }
}

}  // namespace
}  // namespace velmarin
