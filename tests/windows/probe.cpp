// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
// Tells the tests that drive the puzzle under Wine what Windows itself knows
// of its window, which X does not: found by its title, the window's client
// area on the screen, and a point on its close button, one line each:
//   client LEFT TOP WIDTH HEIGHT
//   close X Y
// Exits with 1, saying nothing, while there is no such window.
//
// `probe message [BUTTON]` reads a message box instead, whoever shows it:
//   title TITLE
//   text TEXT (its lines joined by spaces)
// and then presses the button with that id (1 OK, 2 Cancel, 4 Retry) if
// one is given. Exits with 1 while no message box is shown.
//
// `probe next` presses the Next button of whichever installer shows one,
// saying `pressed CAPTION` (without its & mark). Exits with 1 while there is
// none.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A message box's text is the control with this id.
constexpr int MessageTextId = 0xFFFF;

std::string Utf8(const wchar_t* text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(size > 0 ? size - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
    for (char& byte : bytes) {
        if (byte == '\r' || byte == '\n') {
            byte = ' ';
        }
    }
    return bytes;
}

// Message boxes and installers alike are dialogs.
bool IsShownDialog(HWND window)
{
    wchar_t kind[16]{};
    GetClassNameW(window, kind, 16);
    return IsWindowVisible(window) && std::wstring(kind) == L"#32770";
}

BOOL CALLBACK FindMessageBox(HWND window, LPARAM found)
{
    if (IsShownDialog(window) && GetDlgItem(window, MessageTextId) != nullptr) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// An installer's window is a dialog too, with its Next (or Install, or
// Uninstall) button as IDOK, and no message text.
BOOL CALLBACK FindWizard(HWND window, LPARAM found)
{
    HWND next = GetDlgItem(window, IDOK);
    if (IsShownDialog(window) && GetDlgItem(window, MessageTextId) == nullptr && next != nullptr &&
        IsWindowVisible(next) && IsWindowEnabled(next)) {
        *reinterpret_cast<HWND*>(found) = next;
        return FALSE;
    }
    return TRUE;
}

int PressNext()
{
    HWND next = nullptr;
    EnumWindows(FindWizard, reinterpret_cast<LPARAM>(&next));
    if (next == nullptr) {
        return 1;
    }
    wchar_t caption[256]{};
    GetWindowTextW(next, caption, 256);
    std::wstring shown(caption);
    std::erase(shown, L'&');
    std::printf("pressed %s\n", Utf8(shown.c_str()).c_str());
    PostMessageW(next, BM_CLICK, 0, 0);
    return 0;
}

int ReadMessageBox(const char* button)
{
    HWND box = nullptr;
    EnumWindows(FindMessageBox, reinterpret_cast<LPARAM>(&box));
    if (box == nullptr) {
        return 1;
    }
    wchar_t text[4096]{};
    GetWindowTextW(box, text, 4096);
    std::printf("title %s\n", Utf8(text).c_str());
    GetDlgItemTextW(box, MessageTextId, text, 4096);
    std::printf("text %s\n", Utf8(text).c_str());
    std::fflush(stdout);
    if (button != nullptr) {
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(std::atoi(button), BN_CLICKED), 0);
    }
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc > 1 && std::string(argv[1]) == "message") {
        return ReadMessageBox(argc > 2 ? argv[2] : nullptr);
    }
    if (argc > 1 && std::string(argv[1]) == "next") {
        return PressNext();
    }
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
