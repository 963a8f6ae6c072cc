// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
// What a Windows screen reader learns of the puzzle through UI Automation,
// for the tests under Wine, one line each (texts in UTF-8):
//
// `automation tree` walks the window's elements, each as
//   element DEPTH TYPE LEFT TOP WIDTH HEIGHT AUTOMATION-ID NAME
// where TYPE is the control type (CheckBox, Edit, ...). Exits with 1,
// saying nothing, while there is no such window.
//
// `automation events SECONDS` listens to the window for that long, saying
// `listening` once it does, then an event a line as they come:
//   focus TYPE NAME
//   text-changed TYPE NAME
// (Wine's UI Automation gives its clients no notification events yet: the
// tests read those from Wine's trace of the program's calls.)
#include <windows.h>

#include <uiautomation.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <utility>

namespace {

// A name, in UTF-8 on one line.
std::string Utf8(BSTR text)
{
    const int length = static_cast<int>(SysStringLen(text));
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string bytes(size > 0 ? size : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, bytes.data(), size, nullptr, nullptr);
    std::replace_if(
        bytes.begin(), bytes.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return bytes;
}

// Lines come from UI Automation's threads as well as the main one.
std::mutex printing;

void Say(const std::string& line)
{
    const std::lock_guard lock(printing);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

const char* TypeName(CONTROLTYPEID type)
{
    static constexpr std::pair<CONTROLTYPEID, const char*> Names[] = {
        {UIA_ButtonControlTypeId, "Button"},     {UIA_CheckBoxControlTypeId, "CheckBox"},
        {UIA_EditControlTypeId, "Edit"},         {UIA_GroupControlTypeId, "Group"},
        {UIA_PaneControlTypeId, "Pane"},         {UIA_TextControlTypeId, "Text"},
        {UIA_TitleBarControlTypeId, "TitleBar"}, {UIA_WindowControlTypeId, "Window"},
        {UIA_MenuBarControlTypeId, "MenuBar"},   {UIA_CustomControlTypeId, "Custom"},
    };
    for (const auto& [id, name] : Names) {
        if (id == type) {
            return name;
        }
    }
    return "Other";
}

std::string NameOf(IUIAutomationElement* element)
{
    BSTR name = nullptr;
    element->get_CurrentName(&name);
    std::string text = Utf8(name);
    SysFreeString(name);
    return text;
}

// The identifier Qt gives the element, "-" where it has none: one word.
std::string IdOf(IUIAutomationElement* element)
{
    BSTR id = nullptr;
    element->get_CurrentAutomationId(&id);
    std::string text = Utf8(id);
    SysFreeString(id);
    for (char& c : text) {
        if (c == ' ') {
            c = '_';
        }
    }
    return text.empty() ? "-" : text;
}

std::string TypeOf(IUIAutomationElement* element)
{
    CONTROLTYPEID type = 0;
    element->get_CurrentControlType(&type);
    return TypeName(type);
}

// A tree far deeper or wider than a window's stops here.
constexpr int MostDepth = 16;
constexpr int MostElements = 1000;

void Walk(IUIAutomationTreeWalker* walker, IUIAutomationElement* element, int depth, int& count)
{
    if (depth > MostDepth || ++count > MostElements) {
        return;
    }
    RECT box{};
    element->get_CurrentBoundingRectangle(&box);
    Say("element " + std::to_string(depth) + " " + TypeOf(element) + " " +
        std::to_string(box.left) + " " + std::to_string(box.top) + " " +
        std::to_string(box.right - box.left) + " " + std::to_string(box.bottom - box.top) + " " +
        IdOf(element) + " " + NameOf(element));
    IUIAutomationElement* child = nullptr;
    walker->GetFirstChildElement(element, &child);
    while (child != nullptr) {
        Walk(walker, child, depth + 1, count);
        IUIAutomationElement* next = nullptr;
        walker->GetNextSiblingElement(child, &next);
        child->Release();
        child = next;
    }
}

// One object answers every kind of event it is registered for.
class Listener : public IUIAutomationFocusChangedEventHandler, public IUIAutomationEventHandler {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IUIAutomationFocusChangedEventHandler)) {
            *object = static_cast<IUIAutomationFocusChangedEventHandler*>(this);
        } else if (iid == __uuidof(IUIAutomationEventHandler)) {
            *object = static_cast<IUIAutomationEventHandler*>(this);
        } else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    // It lives as long as the program.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override { return --references_; }

    HRESULT STDMETHODCALLTYPE HandleFocusChangedEvent(IUIAutomationElement* sender) override
    {
        Say("focus " + TypeOf(sender) + " " + NameOf(sender));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE HandleAutomationEvent(IUIAutomationElement* sender,
                                                    EVENTID event) override
    {
        if (event == UIA_Text_TextChangedEventId) {
            Say("text-changed " + TypeOf(sender) + " " + NameOf(sender));
        }
        return S_OK;
    }

private:
    std::atomic<ULONG> references_{1};
};

int Listen(IUIAutomation* automation, IUIAutomationElement* window, int seconds)
{
    static Listener listener;
    if (FAILED(automation->AddFocusChangedEventHandler(nullptr, &listener)) ||
        FAILED(automation->AddAutomationEventHandler(UIA_Text_TextChangedEventId, window,
                                                     TreeScope_Subtree, nullptr, &listener))) {
        Say("cannot listen");
        return 1;
    }
    Say("listening");
    Sleep(static_cast<DWORD>(seconds) * 1000);
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    const std::string mode = argc > 1 ? argv[1] : "";
    // Bounded: a test waits for no more than a few minutes.
    const int seconds = argc > 2 ? std::clamp(std::atoi(argv[2]), 0, 600) : 0;
    if (mode != "tree" && mode != "events") {
        std::fprintf(stderr, "usage: automation tree | automation events SECONDS\n");
        return 2;
    }
    HWND handle = FindWindowW(nullptr, L"Вельмарин");
    if (handle == nullptr || !IsWindowVisible(handle)) {
        return 1;
    }
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    IUIAutomation* automation = nullptr;
    IUIAutomationElement* window = nullptr;
    if (FAILED(CoCreateInstance(__uuidof(CUIAutomation), nullptr, CLSCTX_INPROC_SERVER,
                                __uuidof(IUIAutomation), reinterpret_cast<void**>(&automation))) ||
        FAILED(automation->ElementFromHandle(handle, &window)) || window == nullptr) {
        std::fprintf(stderr, "UI Automation has no element for the window\n");
        return 1;
    }
    if (mode == "events") {
        return Listen(automation, window, seconds);
    }
    // Every element, as the raw view has them.
    IUIAutomationCondition* every = nullptr;
    IUIAutomationTreeWalker* walker = nullptr;
    if (FAILED(automation->CreateTrueCondition(&every)) || every == nullptr ||
        FAILED(automation->CreateTreeWalker(every, &walker)) || walker == nullptr) {
        std::fprintf(stderr, "UI Automation cannot walk the window's elements\n");
        return 1;
    }
    int count = 0;
    Walk(walker, window, 0, count);
    return 0;
}
