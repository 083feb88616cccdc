// What a paste costs the Win32 backend's field, in bytes of private memory a
// character: the program's window, a text of COUNT characters (default ten
// million digits) on the clipboard, pasted into φ's field; the growth of the
// process's peak private bytes over it, divided by the text's length.
//   paste_cost [COUNT]
#include "ui/Unit1.h"

#include "Win32Peers.h"

#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

SIZE_T peakPrivateBytes()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.PeakPagefileUsage;
}

} // namespace

int main(int argc, char** argv)
{
    const std::size_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 10'000'000;
    Application->Initialize();
    Application->CreateForm(Form1);
    Form1->Show();
    vcl::win32::RunQueue();
    HWND field = vcl::win32::WindowOf(*Form1->Edit3);

    const std::wstring text(count, L'1');
    if (!OpenClipboard(field))
        return 1;
    EmptyClipboard();
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::memcpy(GlobalLock(data), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(data);
    SetClipboardData(CF_UNICODETEXT, data);
    CloseClipboard();

    const SIZE_T before = peakPrivateBytes();
    const DWORD started = GetTickCount();
    SetFocus(field);
    SendMessageW(field, EM_SETSEL, 0, -1);
    SendMessageW(field, WM_PASTE, 0, 0);
    vcl::win32::RunQueue();
    const DWORD took = GetTickCount() - started;
    const SIZE_T after = peakPrivateBytes();
    std::printf("paste of %zu characters: %zu characters in the field, peak private bytes +%.1f MiB, %.1f bytes a "
                "character, %lu ms\n",
                count, static_cast<std::size_t>(GetWindowTextLengthW(field)), (after - before) / 1048576.0,
                static_cast<double>(after - before) / static_cast<double>(count), static_cast<unsigned long>(took));
    return 0;
}
