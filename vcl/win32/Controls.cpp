/*
 * Makes the native windows behind labels, fields, buttons and images, and carries text, sizes and
 * messages between them and their peers. CreateChild stores the peer's WindowHolder in the
 * window's user data and HolderOf reads it back, so a procedure that knows only an HWND can reach
 * the peer. Notifications arrive at the parent's clientProcedure, which hands them to the child's
 * own peer; images paint through a procedure of their own. Text may be set before a window exists
 * and is kept for its creation. Design pixels, 96 to the inch, become screen pixels through Scaled
 * and come back through Unscaled.
 */
#include "Win32Peers.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace vcl::win32 {

std::wstring Wide(const String& text)
{
    if (text.empty())
        return {};
    // The first call only measures. As the length is passed explicitly, no terminator is counted,
    // and the result has exactly the converted characters.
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

int Dpi()
{
    // Read once and kept for the whole run, so sizes and cached fonts agree with each other; 96,
    // which makes scaling one to one, stands in when the screen cannot be asked.
    static const int dpi = [] {
        HDC screen = GetDC(nullptr);
        const int value = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
        if (screen)
            ReleaseDC(nullptr, screen);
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

// Rounds up where Unscaled would lose part of a pixel, so that a size scaled again is not smaller
// than what was measured. At 288 DPI, 4 screen pixels give 1 design pixel, which scales to only 3,
// so the result is 2.
int UnscaledUp(int screenPixels)
{
    const int design = Unscaled(screenPixels);
    return Scaled(design) < screenPixels ? design + 1 : design;
}

COLORREF ColourOf(TColor color)
{
    return GetSysColor(color == clBtnFace ? COLOR_BTNFACE : COLOR_WINDOWTEXT);
}

// The brush belongs to the system and must not be deleted. Any colour but clBtnFace gives the
// window text colour, as in ColourOf.
HBRUSH ColourBrush(TColor color)
{
    return GetSysColorBrush(color == clBtnFace ? COLOR_BTNFACE : COLOR_WINDOWTEXT);
}

HFONT DesignFont(const TFont& font)
{
    // Each font is realised once, not once a control.
    static std::map<std::tuple<String, int, bool>, HFONT> fonts;
    // A new key starts as null and is filled below; if creation fails it stays null and the next
    // call tries again. The handle is shared by every control with this font, so no control may
    // delete it.
    HFONT& shared = fonts[{font.Name, font.Height, font.Bold}];
    if (!shared) {
        // Negative: the character height, as the design gives it; the default
        // character set lets the font mapper take a face with Cyrillic.
        shared = CreateFontW(Scaled(font.Height), 0, 0, 0, font.Bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_SWISS, Wide(font.Name).c_str());
    }
    return shared;
}

WindowHolder* HolderOf(HWND window)
{
    // The value must have been stored as a WindowHolder pointer, as CreateChild does: the cast
    // back is unchecked, and the callers' dynamic_cast relies on it.
    return window ? reinterpret_cast<WindowHolder*>(GetWindowLongPtrW(window, GWLP_USERDATA)) : nullptr;
}

HWND ClientOf(backend::Peer* owner)
{
    auto* holder = dynamic_cast<WindowHolder*>(owner);
    return holder ? holder->Client() : nullptr;
}

HWND WindowOf(backend::Peer* peer)
{
    auto* holder = dynamic_cast<WindowHolder*>(peer);
    return holder ? holder->Window() : nullptr;
}

HWND WindowOf(const TControl& control)
{
    // The reference cast throws for a peer that has no window holder, where the pointer overload
    // returns null.
    return dynamic_cast<const WindowHolder&>(control.Peer()).Window();
}

namespace {

// The window that holds the controls until a form takes them.
HWND parking()
{
    // A child window cannot be created without a parent; a message-only window serves as one and
    // is never visible.
    static HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                         GetModuleHandleW(nullptr), nullptr);
    return window;
}

Notified* notifiedOf(HWND window)
{
    return dynamic_cast<Notified*>(HolderOf(window));
}

LRESULT CALLBACK clientProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        // Windows sends a control's notifications to its parent, with the control's handle in
        // lParam and the code in the high word of wParam. A menu or accelerator sends a null
        // handle, finds no peer and falls through to the default.
        if (Notified* control = notifiedOf(reinterpret_cast<HWND>(lParam))) {
            control->Command(HIWORD(wParam));
            return 0;
        }
        break;
    // Sent for static controls and also for read-only edits, so both forms of a label get their
    // colours here; the result is the background brush.
    case WM_CTLCOLORSTATIC:
        if (Notified* control = notifiedOf(reinterpret_cast<HWND>(lParam)))
            return control->ColourStatic(reinterpret_cast<HDC>(wParam));
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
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

const wchar_t* ClientClass()
{
    // The static makes registration happen once, at the first use; a second registration of the
    // same name would fail.
    static const wchar_t* name = RegisterWindowClass(L"BranchingClient", clientProcedure);
    return name;
}

int NextControlId()
{
    // Starts well above IDOK and IDCANCEL, 1 and 2, which the dialog handling of Enter and Escape
    // sends as command ids.
    static int next = 100;
    return next++;
}

HWND CreateChild(const wchar_t* windowClass, DWORD style, DWORD extendedStyle, HWND parent, const RECT& bounds,
                 const std::wstring& text, int id, WindowHolder* holder)
{
    // The right and bottom of bounds are passed as width and height, not as edges. A null parent
    // puts the window in parking.
    HWND window = CreateWindowExW(extendedStyle, windowClass, text.c_str(), WS_CHILD | style,
                                  bounds.left, bounds.top, bounds.right, bounds.bottom, parent ? parent : parking(),
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (!window)
        throw Exception("Не удалось создать окно элемента управления.");
    // Set only after creation, so messages sent while CreateWindowExW runs find no holder and get
    // default handling.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(holder));
    return window;
}

namespace {

String windowText(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    // One more for the terminator. The reported length may exceed the real one, so the text is cut
    // to what was copied.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(copied, 0)));
    return Narrow(text);
}

// A label: static text, or, where its text may be selected and copied, a
// read-only edit without a border that Tab passes by.
class LabelPeer final : public ChildPeer<backend::LabelPeer> {
public:
    using ChildPeer::ChildPeer;

    void SetText(const String& text) override
    {
        text_ = text;
        fitting_.reset();
        if (window_)
            SetWindowTextW(window_, Wide(text).c_str());
    }

    // Asked after the font and again after the bounds as a label loads.
    backend::Size FittingSize() const override
    {
        if (!fitting_)
            fitting_ = measure();
        return *fitting_;
    }

    void SetFont(const TFont& font) override
    {
        ChildPeer::SetFont(font);
        fitting_.reset();
    }

    void SetSelectable(bool selectable) override
    {
        if (selectable == selectable_)
            return;
        // An existing window cannot change its class from STATIC to EDIT, so a new kind needs a
        // new window; the size goes too, since an edit is measured wider.
        selectable_ = selectable;
        fitting_.reset();
        remake();
    }

    void SetBuddy(backend::Peer* /*control*/) override
    {
        // Screen readers on Windows name an edit by the static text before it
        // in the tab order; the fields are named outright instead.
    }

    void Announce() override
    {
        if (!window_)
            return; // never shown: nothing to tell
        NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window_, OBJID_CLIENT, CHILDID_SELF);
        NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, window_, OBJID_CLIENT, CHILDID_SELF);
    }

private:
    Kind kind() const override
    {
        return selectable_ ? Kind{L"EDIT", ES_READONLY | ES_AUTOHSCROLL | ES_LEFT} : Kind{L"STATIC", SS_LEFT | SS_NOPREFIX};
    }

    std::wstring initialText() const override { return Wide(text_); }

    // An edit's font brings margins that a label has not.
    void fontChanged() const override
    {
        if (selectable_)
            SendMessageW(window_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
    }

    // On a screen's memory DC: the label may have no window yet.
    backend::Size measure() const
    {
        static HDC dc = CreateCompatibleDC(nullptr);
        // The DC is shared by all labels, so the previous font is put back after measuring.
        HGDIOBJ previous = SelectObject(dc, font_ ? static_cast<HGDIOBJ>(font_) : GetStockObject(DEFAULT_GUI_FONT));
        const std::wstring text = Wide(text_);
        RECT bounds{0, 0, 0, 0};
        // A blank stands in for empty text and its width is dropped below: an empty label is one
        // line high and, unless selectable, 0 wide. DT_NOPREFIX matches SS_NOPREFIX, so an
        // ampersand counts as a character.
        DrawTextW(dc, text.empty() ? L" " : text.c_str(), -1, &bounds, DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, previous);
        // A read-only edit, its margins taken away, still keeps a pixel for the caret.
        const int width = (text.empty() ? 0 : bounds.right - bounds.left) + (selectable_ ? 2 : 0);
        return {UnscaledUp(width), UnscaledUp(static_cast<int>(metrics.tmHeight))};
    }

    String text_;
    bool selectable_ = false;
    mutable std::optional<backend::Size> fitting_; // until the text or the font changes
};

// A single-line field: a paste keeps what PastedLine keeps of its text, and
// the keypad's decimal key types the user's decimal separator.
class EditPeer final : public ChildPeer<backend::EditPeer> {
public:
    using ChildPeer::ChildPeer;

    // The user's text is the window's, once there is one.
    String Text() const override { return window_ ? windowText(window_) : Narrow(text_); }

    void SetText(const String& text) override
    {
        std::wstring wide = Wide(text);
        if (window_)
            SetWindowTextW(window_, wide.c_str());
        else
            text_ = std::move(wide);
    }

    void TakeFocus() override
    {
        SetFocus(Window());
        SendMessageW(window_, EM_SETSEL, 0, -1); // as when the focus comes by the Tab key
    }

private:
    Kind kind() const override { return {L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT, WS_EX_CLIENTEDGE}; }
    std::wstring initialText() const override { return text_; }

    // Without this, an edit control stops taking the user's input at its default limit of 32,767
    // characters.
    void created() const override { SendMessageW(window_, EM_SETLIMITTEXT, 0x7FFFFFFE, 0); }

    LRESULT Message(WNDPROC base, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_KEYDOWN:
            // The key-down comes before the character translated from it, so the flag tells
            // WM_CHAR which key was used; every other key clears it. In a read-only field the
            // character is swallowed without a change.
            decimalKey_ = wParam == VK_DECIMAL;
            break;
        case WM_CHAR:
            if (decimalKey_) {
                decimalKey_ = false;
                if ((GetWindowLongW(window_, GWL_STYLE) & ES_READONLY) == 0)
                    SendMessageW(window_, EM_REPLACESEL, TRUE,
                                 reinterpret_cast<LPARAM>(Wide(backend::DecimalSeparator()).c_str()));
                return 0;
            }
            break;
        case WM_PASTE:
            pasteFirstLine(window_);
            return 0;
        default:
            break;
        }
        return ChildPeer::Message(base, message, wParam, lParam);
    }

    static void pasteFirstLine(HWND window)
    {
        // Another program may hold the clipboard; the field is then left as it was.
        if (!OpenClipboard(window))
            return;
        std::wstring text;
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            if (const auto* locked = static_cast<const wchar_t*>(GlobalLock(data))) {
                // Copied while locked: the memory belongs to the clipboard and may not be used
                // after CloseClipboard.
                text = locked;
                GlobalUnlock(data);
            }
        }
        CloseClipboard();
        // PastedLine works on UTF-8, hence the conversion there and back.
        text = Wide(PastedLine(Narrow(text)));
        SendMessageW(window, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    }

    std::wstring text_; // until the window is made
    bool decimalKey_ = false; // the character to come is the keypad's decimal key's
};

class ButtonPeer final : public ChildPeer<backend::ButtonPeer> {
public:
    ButtonPeer(HWND parent, std::function<void()> clicked)
        : ChildPeer(parent)
        , clicked_(std::move(clicked))
    {
    }

    void SetText(const String& text) override
    {
        text_ = Wide(text);
        if (window_)
            SetWindowTextW(window_, text_.c_str());
    }

    void Command(WORD code) override
    {
        // Guarded because this runs inside a window procedure, and an exception must not unwind
        // through the system's frames.
        if (code == BN_CLICKED)
            guarded(clicked_);
    }

private:
    Kind kind() const override { return {L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON}; }
    std::wstring initialText() const override { return text_; }

    std::function<void()> clicked_;
    std::wstring text_;
};

LRESULT CALLBACK imageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

const wchar_t* imageClass()
{
    static const wchar_t* name = RegisterWindowClass(L"BranchingImage", imageProcedure);
    return name;
}

class ImagePeer final : public ChildPeer<backend::ImagePeer> {
public:
    ImagePeer(HWND parent, std::function<void(TCanvas&)> paint)
        : ChildPeer(parent)
        , paint_(std::move(paint))
    {
    }

    void Invalidate() override
    {
        // FALSE leaves the old picture in place until the new one is drawn, which avoids a flash
        // of background.
        if (window_)
            InvalidateRect(window_, nullptr, FALSE);
    }

    void Paint()
    {
        PAINTSTRUCT paint{};
        // BeginPaint also marks the area as painted; without it WM_PAINT would keep coming. The
        // DC, and so the canvas, is valid only until EndPaint, which the guard lets run even when
        // the handler throws.
        HDC dc = BeginPaint(window_, &paint);
        TCanvas canvas(dc);
        guarded([&] { paint_(canvas); });
        EndPaint(window_, &paint);
    }

private:
    Kind kind() const override { return {imageClass(), 0}; }

    std::function<void(TCanvas&)> paint_;
};

LRESULT CALLBACK imageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        if (auto* image = dynamic_cast<ImagePeer*>(HolderOf(window))) {
            image->Paint();
            return 0;
        }
    }
    // A WM_PAINT that finds no image peer ends here too, and the default handling validates the
    // window.
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

std::unique_ptr<backend::LabelPeer> NewLabel(HWND parent)
{
    return std::make_unique<LabelPeer>(parent);
}

std::unique_ptr<backend::EditPeer> NewEdit(HWND parent)
{
    return std::make_unique<EditPeer>(parent);
}

std::unique_ptr<backend::ButtonPeer> NewButton(HWND parent, std::function<void()> clicked)
{
    return std::make_unique<ButtonPeer>(parent, std::move(clicked));
}

std::unique_ptr<backend::ImagePeer> NewImage(HWND parent, std::function<void(TCanvas&)> paint)
{
    return std::make_unique<ImagePeer>(parent, std::move(paint));
}

} // namespace vcl::win32

