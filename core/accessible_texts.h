// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
// What screen readers are told, in UTF-8: the controls' names and the news
// of every tick. A box is named by its place alone, never by its value.
#pragma once

#include <string>
#include <string_view>

namespace velmarin {

// "Ряд R, столбец C", counted from 1. Only the place: screen readers add
// the role, "check box", themselves.
[[nodiscard]] std::string BoxPlaceName(int cell);

inline constexpr const char* ReadoutName = "Сумма";
// The read-out's name while it is empty, so that a player by ear knows the
// silence after it is not speech cut short.
inline constexpr const char* EmptyReadoutName = "Сумма: пусто";

// Told after a tick, while the focus stays on the box: the read-out's new
// text, and whether its sum is the target. A sighted player compares the
// read-out with the target at a glance; a player by ear is told.
[[nodiscard]] std::string SumAnnouncement(std::string_view readout, bool solved);

}  // namespace velmarin
