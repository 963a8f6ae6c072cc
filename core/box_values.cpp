// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
#include "box_values.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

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
    // std::to_chars ignores the locale, so no digit grouping or other
    // national formatting can creep in; fixed notation with no fraction
    // keeps sums beyond 2^32 free of exponents.
    char digits[32];
    const auto [end, error] =
        std::to_chars(std::begin(digits), std::end(digits), sum, std::chars_format::fixed, 0);
    if (error != std::errc{}) {
        throw std::range_error("sum has too many digits for the read-out");
    }
    return {digits, end};
}

}  // namespace velmarin
