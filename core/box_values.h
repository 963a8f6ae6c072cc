// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
// The puzzle's arithmetic: what each box is worth, the sum over the ticked
// boxes and the text the read-out shows for a sum. Nothing here knows about
// windows or any GUI toolkit.
#pragma once

#include <array>
#include <functional>
#include <string>

namespace velmarin {

// The grid holds boxes 0 through 32: thirty-three of them, not thirty-two.
inline constexpr int BoxCount = 33;

// A box's place in the box array; also the power of two it is worth.
using BoxIndex = int;

// A box's check state, numbered as the puzzle counts them. GUI toolkits
// number theirs differently, so the window maps its own states onto these.
enum class BoxState : int { Unchecked = 0, Checked = 1, Grayed = 2 };

// The value behind every box. Values and sums are binary64: every value
// (at most 2^32) and every sum (at most 2^33 - 1) is a whole number held
// exactly.
class BoxValueTable {
public:
    // Both throw std::out_of_range for an index outside 0..32.
    [[nodiscard]] double at(BoxIndex index) const;
    double& at(BoxIndex index);

private:
    std::array<double, BoxCount> slots_{};  // all 0 until filled
};

// Reports the live state of box i, for i in 0..32.
using BoxStateReader = std::function<BoxState(BoxIndex)>;

// Puts 2^i in slot i, for every slot.
void FillBoxValues(BoxValueTable& table);

// Reads every box's state once, in ascending index order, and adds up the
// values of the boxes that are exactly Checked; Grayed counts for nothing.
[[nodiscard]] double SumOfChecked(const BoxValueTable& table, const BoxStateReader& states);

// The read-out for a sum: empty for zero, otherwise the plain decimal digits
// of the whole number, whatever the user's locale. Throws std::range_error
// for a negative number, a fraction or one beyond 2^53, which no sum is.
[[nodiscard]] std::string SumText(double sum);

}  // namespace velmarin
