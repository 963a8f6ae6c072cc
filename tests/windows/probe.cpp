// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
// Tells the tests that drive the puzzle under Wine what Windows itself knows
// of its window, which X does not: found by its title, the window's client
// area on the screen, and a point on its close button, one line each:
//   client LEFT TOP WIDTH HEIGHT
//   close X Y
// Exits with 1, saying nothing, while there is no such window.
#include <windows.h>

#include <cstdio>

int main()
{
    HWND window = FindWindowW(nullptr, L"Вельмарин");
    if (window == nullptr || !IsWindowVisible(window)) {
        return 1;
    }
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    std::printf("client %ld %ld %ld %ld\n", origin.x, origin.y, client.right, client.bottom);

    // The close button is wherever the window answers that it is, along
    // the strip above the client area; the point given is its middle.
    RECT outer{};
    GetWindowRect(window, &outer);
    const auto onClose = [window](LONG x, LONG y) {
        const LPARAM point = MAKELPARAM(static_cast<SHORT>(x), static_cast<SHORT>(y));
        return SendMessageW(window, WM_NCHITTEST, 0, point) == HTCLOSE;
    };
    for (LONG top = outer.top; top < origin.y; ++top) {
        for (LONG right = outer.right - 1; right >= outer.left; --right) {
            if (onClose(right, top)) {
                LONG left = right;
                while (left > outer.left && onClose(left - 1, top)) {
                    --left;
                }
                LONG bottom = top;
                while (bottom < origin.y && onClose(right, bottom + 1)) {
                    ++bottom;
                }
                std::printf("close %ld %ld\n", (left + right) / 2, (top + bottom) / 2);
                return 0;
            }
        }
    }
    return 1;
}
