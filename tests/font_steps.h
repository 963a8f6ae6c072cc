// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
// A font's size as a desktop gives it, in points or in pixels, and the next
// size up that the window's fit would try.
#pragma once

#include <QFont>

#include <string>

namespace velmarin {

inline std::string SizeOf(const QFont& font)
{
    return font.pointSizeF() > 0 ? std::to_string(font.pointSizeF()) + " pt"
                                 : std::to_string(font.pixelSize()) + " px";
}

// The same font a step larger: a quarter point, or a pixel.
inline QFont StepLarger(QFont font)
{
    if (font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() + 0.25);
    } else {
        font.setPixelSize(font.pixelSize() + 1);
    }
    return font;
}

}  // namespace velmarin
