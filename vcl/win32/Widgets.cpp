// What every control of this backend shares: text in UTF-16, design pixels
// on the screen, colours and fonts, and the windows that hold the controls.

#include "Win32Peers.h"

#include <map>
#include <unordered_map>
#include <tuple>

namespace vcl::win32 {

std::wstring Wide(const String& text)
{
    if (text.empty())
        return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), length);
    return result;
}

String Narrow(const wchar_t* text, std::size_t length)
{
    if (length == 0)
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    String result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), result.data(), size, nullptr, nullptr);
    return result;
}

String Narrow(const std::wstring& text)
{
    return Narrow(text.data(), text.size());
}

HDC ScreenLikeDc()
{
    static const HDC dc = CreateCompatibleDC(nullptr);
    return dc;
}

int Dpi()
{
    static const int dpi = [] {
        HDC screen = ScreenLikeDc();
        const int value = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
        return value > 0 ? value : 96;
    }();
    return dpi;
}

int Scaled(int designPixels)
{
    return MulDiv(designPixels, Dpi(), 96);
}

int Unscaled(int screenPixels)
{
    return MulDiv(screenPixels, 96, Dpi());
}

int UnscaledUp(int screenPixels)
{
    const int design = Unscaled(screenPixels);
    return Scaled(design) < screenPixels ? design + 1 : design;
}

COLORREF ColourOf(TColor color)
{
    return GetSysColor(color == clBtnFace ? COLOR_BTNFACE : COLOR_WINDOWTEXT);
}

HBRUSH ColourBrush(TColor color)
{
    return GetSysColorBrush(color == clBtnFace ? COLOR_BTNFACE : COLOR_WINDOWTEXT);
}

HBRUSH StaticBrush(HDC dc)
{
    if (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE)
        SetBkMode(dc, TRANSPARENT);
    return ColourBrush(clBtnFace);
}

namespace {

bool faceInstalled(const std::wstring& face)
{
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    face.copy(wanted.lfFaceName, LF_FACESIZE - 1);
    bool found = false;
    EnumFontFamiliesExW(
        ScreenLikeDc(), &wanted,
        [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM result) {
            *reinterpret_cast<bool*>(result) = true;
            return 0;
        },
        reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

// A field's face: the design's, or where the system has none of that name
// the first installed of the faces that stand in for «MS Sans Serif»: Tahoma,
// which Windows shows its dialogs in, and DejaVu Sans, the sans serif of the
// Linux systems that Wine runs on. Left to the font mapper, Wine takes
// Liberation Sans, and its edit control then crashes on «е» and «д» (a page
// fault in GPOS_apply_MarkToMark). Labels keep the mapper's face, whose
// metrics the design's layout was made with.
std::wstring fieldFace(const String& name)
{
    static std::map<String, std::wstring> faces;
    auto [face, added] = faces.try_emplace(name, Wide(name));
    if (added && !faceInstalled(face->second)) {
        for (const wchar_t* standIn : {L"Tahoma", L"DejaVu Sans"}) {
            if (faceInstalled(standIn)) {
                face->second = standIn;
                break;
            }
        }
    }
    return face->second;
}

} // namespace

HFONT DesignFont(const TFont& font, bool field)
{
    // Each font is realised once, not once a control.
    static std::map<std::tuple<String, int, bool, bool>, HFONT> fonts;
    HFONT& shared = fonts[{font.Name, font.Height, font.Bold, field}];
    if (!shared) {
        // Negative: the character height, as the design gives it; the default
        // character set lets the font mapper take a face with Cyrillic.
        shared = CreateFontW(Scaled(font.Height), 0, 0, 0, font.Bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_SWISS, field ? fieldFace(font.Name).c_str() : Wide(font.Name).c_str());
    }
    return shared;
}

namespace {

std::unordered_map<HWND, WindowHolder*>& holders()
{
    static std::unordered_map<HWND, WindowHolder*> map;
    return map;
}

} // namespace

WindowHolder* HolderOf(HWND window)
{
    const auto found = holders().find(window);
    return found == holders().end() ? nullptr : found->second;
}

void Hold(HWND window, WindowHolder* holder)
{
    if (holder)
        holders()[window] = holder;
    else
        holders().erase(window);
}

WindowHolder* HolderOf(backend::Peer* peer)
{
    return dynamic_cast<WindowHolder*>(peer);
}

HWND WindowOf(backend::Peer* peer)
{
    WindowHolder* holder = HolderOf(peer);
    return holder ? holder->Window() : nullptr;
}

HWND WindowOf(const TControl& control)
{
    return dynamic_cast<const WindowHolder&>(control.Peer()).Window();
}

namespace {

// The window that holds the controls until a form takes them.
HWND parking()
{
    static HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                         GetModuleHandleW(nullptr), nullptr);
    return window;
}

} // namespace

const wchar_t* RegisterWindowClass(const wchar_t* name, WNDPROC procedure)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = ColourBrush(clBtnFace);
    windowClass.lpszClassName = name;
    RegisterClassExW(&windowClass);
    return name;
}

int NextControlId()
{
    static int next = 100;
    return next++;
}

HWND CreateChild(const wchar_t* windowClass, DWORD style, DWORD extendedStyle, HWND parent, const RECT& bounds,
                 const std::wstring& text, int id, WindowHolder* holder)
{
    HWND window = CreateWindowExW(extendedStyle, windowClass, text.c_str(), WS_CHILD | style,
                                  bounds.left, bounds.top, bounds.right, bounds.bottom, parent ? parent : parking(),
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (!window)
        throw Exception(Say(Sentence::ControlNotMade));
    Hold(window, holder);
    return window;
}

} // namespace vcl::win32

