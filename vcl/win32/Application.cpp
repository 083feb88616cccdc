#include "Win32Peers.h"

#include "Extended.h"
#include "UnicodeTables.h"

#include <commctrl.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace vcl::win32 {

namespace {

std::function<void(const Exception&)> showUnhandled;

class Toolkit final : public backend::Toolkit {
public:
    void Run() override
    {
        MSG message{};
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            // Tab, the arrows, Return and Escape as in a dialog, in the window they came to.
            HWND top = GetAncestor(message.hwnd, GA_ROOT);
            if (top && IsDialogMessageW(top, &message))
                continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    void Quit() override { PostQuitMessage(0); }

    void ShowError(const String& title, const String& message, backend::FormPeer* owner) override
    {
        MessageBoxW(owner ? WindowOf(owner) : nullptr, Wide(message).c_str(), Wide(title).c_str(),
                    MB_OK | MB_ICONERROR | (owner ? 0 : MB_TASKMODAL));
    }
};

} // namespace

} // namespace vcl::win32

namespace vcl::backend {

std::unique_ptr<Toolkit> StartToolkit(std::function<void()> /*endSession*/,
                                      std::function<void(const Exception&)> showError)
{
    // The end of a Windows session comes to the window itself (WM_ENDSESSION),
    // which closes as «Выход» does.
    win32::showUnhandled = std::move(showError);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    return std::make_unique<win32::Toolkit>();
}

void ShowUnhandled(const Exception& error)
{
    if (win32::showUnhandled)
        win32::showUnhandled(error);
}

void SetDesktopFileName(const String& /*name*/)
{
    // Windows finds the program's name and icon in its executable.
}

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

void ReportToTerminal(const String& message)
{
    // A program of the windows subsystem has a console only when started from one.
    const String line = ProgramName() + ": " + message + "\n";
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    DWORD written = 0;
    if (error && error != INVALID_HANDLE_VALUE &&
        WriteFile(error, line.data(), static_cast<DWORD>(line.size()), &written, nullptr))
        return;
    OutputDebugStringW(win32::Wide(line).c_str());
}

String DecimalSeparator()
{
    wchar_t separator[8] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) <= 1)
        return ".";
    return win32::Narrow(separator, wcslen(separator));
}

int DecimalDigitValue(char32_t c)
{
    if (c >= U'0' && c <= U'9')
        return static_cast<int>(c - U'0');
    const auto* zeros = std::begin(win32::unicode::digitZeros);
    const auto* after = std::upper_bound(zeros, std::end(win32::unicode::digitZeros), c);
    return after != zeros && c - *(after - 1) < 10 ? static_cast<int>(c - *(after - 1)) : -1;
}

bool IsHiddenCharacter(char32_t c)
{
    const auto* ranges = std::begin(win32::unicode::hidden);
    const auto* end = std::end(win32::unicode::hidden);
    const auto* after = std::upper_bound(ranges, end, c, [](char32_t value, const win32::unicode::Range& range) {
        return value < range.first;
    });
    return after != ranges && c <= (after - 1)->last;
}

long double ReadCNumber(const String& text, bool* overflow)
{
    // The program never sets a C locale, so the point is the C one. mingw-w64's
    // strtold rounds correctly to the x87 format, but for the subnormal range,
    // where it gives pseudo-denormals, read as the smallest normal numbers.
    errno = 0;
    const long double value = std::strtold(text.c_str(), nullptr);
    *overflow = errno == ERANGE && std::isinf(value);
    const long double smallestNormal = std::ldexp(1.0L, -16382);
    if (std::isinf(value) || std::fabs(value) >= 2 * smallestNormal)
        return value;
    // There the text is read 10^40 times larger, well among normal numbers,
    // and scaled back: a unit in the last place off at most, which the
    // layer mends against the text.
    const std::size_t e = text.find_first_of("eE");
    long long exponent = 0;
    if (e != String::npos)
        std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);
    if (exponent < -100000)
        return value; // no digits reach so far: zero
    const String larger = text.substr(0, e) + "e" + std::to_string(exponent + 40);
    const long double approximation = std::strtold(larger.c_str(), nullptr) * std::strtold("1e-40", nullptr);
    return vcl::RoundedToExtended(text, approximation, overflow);
}

int ScreenDepth()
{
    HDC screen = GetDC(nullptr);
    const int depth = screen ? GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES) : 24;
    if (screen)
        ReleaseDC(nullptr, screen);
    return depth;
}

Screen PrimaryScreen()
{
    using win32::Unscaled;
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return {{0, 0, Unscaled(GetSystemMetrics(SM_CXSCREEN)), Unscaled(GetSystemMetrics(SM_CYSCREEN))},
            {Unscaled(work.left), Unscaled(work.top), Unscaled(work.right - work.left), Unscaled(work.bottom - work.top)}};
}

} // namespace vcl::backend
