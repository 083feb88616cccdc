// Reads the program's windows back, from another process of the same Wine
// prefix: each visible top-level window of the program, the error box among
// them, with its children, and where the keyboard focus is. One line each,
// tab-separated, in UTF-8:
//
//   window  CLASS  LEFT TOP WIDTH HEIGHT  TEXT
//   child   CLASS  ID  LEFT TOP WIDTH HEIGHT  TEXT     (client coordinates of the window)
//   focus   CLASS  ID  SELECTION-START SELECTION-END  TEXT

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string utf8(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size, nullptr, nullptr);
    return result;
}

// By WM_GETTEXT, which crosses processes for every class.
std::string textOf(HWND window)
{
    const auto length = static_cast<std::size_t>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
    std::wstring text(length + 1, L'\0');
    const auto copied = static_cast<std::size_t>(
        SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(length + 1), reinterpret_cast<LPARAM>(text.data())));
    text.resize(std::min(copied, length));
    for (wchar_t& c : text)
        if (c == L'\t' || c == L'\n' || c == L'\r')
            c = L' ';
    return utf8(text);
}

std::string classOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return utf8(name);
}

DWORD program = 0;

BOOL CALLBACK child(HWND window, LPARAM top)
{
    RECT bounds{};
    GetWindowRect(window, &bounds);
    MapWindowPoints(nullptr, reinterpret_cast<HWND>(top), reinterpret_cast<POINT*>(&bounds), 2);
    std::printf("child\t%s\t%d\t%ld %ld %ld %ld\t%s\n", classOf(window).c_str(), GetDlgCtrlID(window), bounds.left,
                bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, textOf(window).c_str());
    return TRUE;
}

BOOL CALLBACK topLevel(HWND window, LPARAM /*unused*/)
{
    DWORD process = 0;
    const DWORD thread = GetWindowThreadProcessId(window, &process);
    const std::string name = classOf(window);
    if (!IsWindowVisible(window) || (name != "BranchingForm" && name != "#32770"))
        return TRUE;
    if (program && process != program)
        return TRUE;
    RECT bounds{};
    GetWindowRect(window, &bounds);
    std::printf("window\t%s\t%ld %ld %ld %ld\t%s\n", name.c_str(), bounds.left, bounds.top, bounds.right - bounds.left,
                bounds.bottom - bounds.top, textOf(window).c_str());
    EnumChildWindows(window, child, reinterpret_cast<LPARAM>(window));
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (GetGUIThreadInfo(thread, &info) && info.hwndFocus && GetAncestor(info.hwndFocus, GA_ROOT) == window) {
        DWORD start = 0;
        DWORD end = 0;
        if (classOf(info.hwndFocus) == "Edit") {
            const auto selection = static_cast<DWORD>(SendMessageW(info.hwndFocus, EM_GETSEL, 0, 0));
            start = LOWORD(selection);
            end = HIWORD(selection);
        }
        std::printf("focus\t%s\t%d\t%lu %lu\t%s\n", classOf(info.hwndFocus).c_str(), GetDlgCtrlID(info.hwndFocus),
                    start, end, textOf(info.hwndFocus).c_str());
    }
    return TRUE;
}

} // namespace

// readback [PROCESS-ID]: only that process's windows.
int main(int argc, char* argv[])
{
    if (argc > 1)
        program = static_cast<DWORD>(std::strtoul(argv[1], nullptr, 10));
    EnumWindows(topLevel, 0);
    return 0;
}
