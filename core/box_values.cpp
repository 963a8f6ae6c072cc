// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
#include "box_values.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace velmarin {

namespace {

std::size_t CheckedSlot(BoxIndex index)
{
    if (index < 0 || index >= BoxCount) {
        throw std::out_of_range("box index " + std::to_string(index) + " is outside 0.." +
                                std::to_string(BoxCount - 1));
    }
    return static_cast<std::size_t>(index);
}

}  // namespace

double BoxValueTable::at(BoxIndex index) const { return slots_[CheckedSlot(index)]; }

double& BoxValueTable::at(BoxIndex index) { return slots_[CheckedSlot(index)]; }

void FillBoxValues(BoxValueTable& table)
{
    for (BoxIndex i = 0; i < BoxCount; ++i) {
        table.at(i) = std::pow(2.0, i);
    }
}

double SumOfChecked(const BoxValueTable& table, const BoxStateReader& states)
{
    double sum = 0.0;
    for (BoxIndex i = 0; i < BoxCount; ++i) {
        if (states(i) == BoxState::Checked) {
            sum += table.at(i);
        }
    }
    return sum;
}

std::string SumText(double sum)
{
    if (sum == 0.0) {
        return {};
    }
    // Every sum of box values is a whole number below 2^33, held exactly;
    // anything else is no sum the read-out can show.
    constexpr double Largest = 9007199254740992.0;  // 2^53: beyond it, not every whole number
    if (!(sum > 0.0 && sum <= Largest) || std::floor(sum) != sum) {
        throw std::range_error("the read-out shows only whole sums from 1 to 2^53");
    }
    // Written as the whole number it is: std::to_chars ignores the locale,
    // so no digit grouping or other national formatting can creep in, and
    // no exponent either, whatever its size.
    char digits[20];
    char* const end =
        std::to_chars(std::begin(digits), std::end(digits), static_cast<std::uint64_t>(sum)).ptr;
    return {digits, end};
}

}  // namespace velmarin
