#include "Win32Peers.h"

namespace vcl::backend {

String ProgramName()
{
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring name(path, length);
    name.erase(0, name.find_last_of(L"\\/") + 1);
    if (const std::size_t dot = name.rfind(L'.'); dot != std::wstring::npos)
        name.resize(dot);
    return win32::Narrow(name);
}

void WriteToTerminal(const String& line)
{
    // A program of the windows subsystem has a console only when started from one.
    const String text = line + "\n";
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    DWORD written = 0;
    if (error && error != INVALID_HANDLE_VALUE &&
        WriteFile(error, text.data(), static_cast<DWORD>(text.size()), &written, nullptr))
        return;
    OutputDebugStringW(win32::Wide(text).c_str());
}

void SetDesktopFileName(const String& /*name*/)
{
    // Windows finds the program's name and icon in its executable.
}

} // namespace vcl::backend
