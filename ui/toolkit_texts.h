// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
// The toolkit's own texts, such as the read-out's context menu, in the
// window's language.
#pragma once

namespace velmarin {

// Loads Qt's Russian translations into the running application, whatever
// the user's locale, so that nothing in the window speaks English. Where
// they are not installed, the toolkit's texts stay in English. Returns
// whether they were loaded.
bool UseRussianToolkitTexts();

}  // namespace velmarin
