// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>

namespace velmarin {

// The window's icon, in every size built into the program, for title bars
// and task bars; menus and software centres take the larger ones from the
// installed icon theme.
[[nodiscard]] QIcon WindowIcon();

}  // namespace velmarin
