#include "Win32Peers.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <tuple>
#include <cstdint>
#include <utility>
#include <vector>

namespace vcl::win32 {

namespace {

// An icon from its pixels, through a DIB section of the same words.
HICON iconOf(const TPixels& pixels)
{
    const int width = pixels.Width;
    const int height = pixels.Height;
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = width;
    header.bV5Height = -height;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    HBITMAP colour = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!colour)
        return nullptr;
    auto* rows = static_cast<unsigned char*>(bits);
    for (int y = 0; y < height; ++y)
        std::memcpy(rows + static_cast<std::size_t>(y) * width * 4, pixels.Pixels.get() + y * pixels.Stride,
                    static_cast<std::size_t>(width) * 4);
    HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(mask);
    DeleteObject(colour);
    return icon;
}

LRESULT CALLBACK formProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

const wchar_t* formClass()
{
    // No icon of its own: a form's icons come from its description.
    static const wchar_t* name = RegisterWindowClass(L"BranchingForm", formProcedure);
    return name;
}

// A top-level window, sizeable, with its system menu, minimise and maximise,
// that scrolls its controls when it is smaller than their extent. They sit in
// it directly: a window between them would cost the first frame a window
// more and its moves. As in a dialog, it does not clip its children: they do
// not overlap, and every child of a clipping window is erased on its own as
// the window first shows, the largest cost of the first frame under Wine.
//
// Its window is made when first needed, for a form at its first show, with
// the caption, place, size and icon it has been given by then, and then the
// windows of the controls shown in it: under Wine each later change of them
// costs a round of calls to its server, a move most of all.
class FormPeer final : public WindowPeer<backend::FormPeer> {
public:
    explicit FormPeer(std::function<void()> closed)
        : closed_(std::move(closed))
    {
    }

    HWND Window() const override
    {
        if (!window_)
            const_cast<FormPeer*>(this)->make();
        return window_;
    }

    bool Made() const override { return window_ != nullptr; }
    void MakeAfter(Pending& control) override { pending_.push_back(&control); }

    void Forget(Pending& control) override
    {
        std::erase(pending_, &control);
        std::erase(chain_, dynamic_cast<backend::Peer*>(&control));
    }

    ~FormPeer() override
    {
        Hold(window_, nullptr);
        for (HICON icon : icons_)
            DestroyIcon(icon);
    }

    void SetParent(backend::Peer* /*parent*/) override {}

    void SetBounds(int left, int top, int width, int height) override
    {
        bounds_ = {Scaled(left), Scaled(top), Scaled(width), Scaled(height)};
        placed_ = true;
        if (window_)
            MoveWindow(window_, bounds_.left, bounds_.top, bounds_.right, bounds_.bottom, TRUE); // WM_SIZE lays out
    }

    void SetFont(const TFont& /*font*/) override {} // the controls have their own

    void Show() override
    {
        Window();
        shown_ = true;
        layOut(); // the scroll bars and the controls' place, before the first frame
        ShowWindow(window_, SW_SHOW);
        SetForegroundWindow(window_);
    }

    void TakeFocus() override { SetFocus(Window()); }

    void SetCaption(const String& caption) override
    {
        caption_ = Wide(caption);
        if (window_)
            SetWindowTextW(window_, caption_.c_str());
    }

    void SetColor(TColor color) override { colour_ = color; }

    void SetIcon(const TPixels& icon) override { setBigIcon(icon); }

    // A task bar at 144 dots to the inch or more shows icons of 48 pixels and up.
    void AddLargeIcon(const TPixels& icon) override
    {
        if (Dpi() >= 144)
            setBigIcon(icon);
    }

    void SetExtent(int width, int height) override
    {
        extentWidth_ = width;
        extentHeight_ = height;
        layOut();
    }

    void SetTabOrder(const std::vector<backend::Peer*>& chain) override
    {
        chain_ = chain;
        if (window_)
            applyTabOrder();
    }

    void Close() override { SendMessageW(Window(), WM_CLOSE, 0, 0); }
    bool Visible() const override { return window_ && IsWindowVisible(window_); }

    int ClientWidth() const override
    {
        RECT client{};
        GetClientRect(Window(), &client);
        return Unscaled(client.right);
    }

    int ClientHeight() const override
    {
        RECT client{};
        GetClientRect(Window(), &client);
        return Unscaled(client.bottom);
    }

    // A window already closed is not closed again: its closing runs once.
    void closeOnce()
    {
        if (!IsWindowVisible(window_))
            return;
        ShowWindow(window_, SW_HIDE);
        closed_();
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam)
    {
        switch (message) {
        case WM_CLOSE:
            closeOnce();
            return 0;
        case WM_SIZE:
            layOut();
            return 0;
        case WM_CTLCOLORSTATIC:
            if (auto* control = dynamic_cast<Notified*>(HolderOf(reinterpret_cast<HWND>(lParam))))
                return control->ColourStatic(reinterpret_cast<HDC>(wParam));
            return DefWindowProcW(window_, message, wParam, lParam);
        case WM_HSCROLL:
        case WM_VSCROLL:
            scroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam));
            return 0;
        case WM_COMMAND:
            // Return on the focused button: IsDialogMessage tells the window,
            // not the button's parent.
            if (auto* control = dynamic_cast<Notified*>(HolderOf(reinterpret_cast<HWND>(lParam)))) {
                control->Command(HIWORD(wParam));
                return 0;
            }
            // Return and Escape elsewhere: IsDialogMessage asks for IDOK or
            // IDCANCEL. Neither button is the default or the cancel one; Return
            // presses the button that has the focus, as Space does.
            if (lParam == 0 && LOWORD(wParam) == IDOK) {
                HWND focus = GetFocus();
                wchar_t className[16] = {};
                GetClassNameW(focus, className, 16);
                if (focus && IsChild(window_, focus) && lstrcmpiW(className, L"BUTTON") == 0)
                    SendMessageW(focus, BM_CLICK, 0, 0);
            }
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE)
                focus_ = GetFocus();
            else if (focus_ && IsWindow(focus_))
                SetFocus(focus_);
            return 0;
        case WM_QUERYENDSESSION:
            return TRUE;
        case WM_ENDSESSION: // the session ends: as «Выход» does
            if (wParam)
                closeOnce();
            return 0;
        default:
            return DefWindowProcW(window_, message, wParam, lParam);
        }
    }

private:
    void make()
    {
        window_ = CreateWindowExW(WS_EX_CONTROLPARENT, formClass(), caption_.c_str(), WS_OVERLAPPEDWINDOW,
                                  placed_ ? bounds_.left : CW_USEDEFAULT, placed_ ? bounds_.top : CW_USEDEFAULT,
                                  placed_ ? bounds_.right : CW_USEDEFAULT, placed_ ? bounds_.bottom : CW_USEDEFAULT,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!window_)
            throw Exception(Say(Sentence::WindowNotMade));
        Hold(window_, this);
        if (!icons_.empty())
            SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icons_.back()));
        const std::vector<Pending*> made = std::exchange(pending_, {});
        for (Pending* control : made)
            control->Make();
        // Made in the chain's order, as a description lists them, the
        // controls have their tab order; asking the windows would cost a call
        // to Wine's server for each.
        auto next = made.begin();
        for (backend::Peer* peer : chain_) {
            next = std::find_if(next, made.end(), [&](Pending* control) { return dynamic_cast<backend::Peer*>(control) == peer; });
            if (next == made.end()) {
                applyTabOrder();
                break;
            }
        }
    }

    // Tab goes through the controls in the order of their windows. Controls
    // made in their tab order have it already.
    void applyTabOrder()
    {
        std::size_t found = 0;
        for (HWND child = GetWindow(window_, GW_CHILD); child && found < chain_.size(); child = GetWindow(child, GW_HWNDNEXT))
            if (child == WindowOf(chain_[found]))
                ++found;
        if (found == chain_.size())
            return;
        HWND previous = HWND_TOP;
        for (backend::Peer* peer : chain_) {
            HWND control = WindowOf(peer);
            SetWindowPos(control, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            previous = control;
        }
    }

    // The caption's small icon is made from the big one, by Windows and under
    // Wine by the window manager: one change of the icons, not two.
    void setBigIcon(const TPixels& pixels)
    {
        if (HICON icon = iconOf(pixels)) {
            icons_.push_back(icon);
            if (window_)
                SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        }
    }

    // The scroll bars, where the client area is smaller than the controls'
    // extent. Not before the first show, when size and extent still change.
    // Each bar shown or hidden changes the client area the other pages by,
    // and may bring or take the other: each bar reads the area afresh, until
    // neither changes.
    void layOut()
    {
        if (!shown_ || layingOut_)
            return;
        layingOut_ = true; // the bars' own WM_SIZE comes back here
        const int width = Scaled(extentWidth_);
        const int height = Scaled(extentHeight_);
        for (int pass = 0; pass < 3; ++pass) {
            bool changed = false;
            for (const int bar : {SB_HORZ, SB_VERT}) {
                RECT area{};
                GetClientRect(window_, &area);
                const int extent = bar == SB_HORZ ? width : height;
                const auto page = static_cast<UINT>(bar == SB_HORZ ? area.right : area.bottom);
                SCROLLINFO now{sizeof now, SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
                GetScrollInfo(window_, bar, &now);
                if (now.nMin == 0 && now.nMax == std::max(extent - 1, 0) && now.nPage == page)
                    continue; // showing sends the size the window had
                SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE, 0, std::max(extent - 1, 0), page, 0, 0};
                SetScrollInfo(window_, bar, &info, TRUE);
                changed = true;
            }
            if (!changed)
                break;
        }
        layingOut_ = false;
        place();
    }

    void scroll(int bar, WORD action)
    {
        SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
        GetScrollInfo(window_, bar, &info);
        int position = info.nPos;
        const int line = Scaled(16);
        switch (action) {
        case SB_LINEUP: position -= line; break;
        case SB_LINEDOWN: position += line; break;
        case SB_PAGEUP: position -= static_cast<int>(info.nPage); break;
        case SB_PAGEDOWN: position += static_cast<int>(info.nPage); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: position = info.nTrackPos; break;
        case SB_TOP: position = info.nMin; break;
        case SB_BOTTOM: position = info.nMax; break;
        default: break;
        }
        info.fMask = SIF_POS;
        info.nPos = position;
        SetScrollInfo(window_, bar, &info, TRUE);
        place();
    }

    // The controls follow the bars' positions; a control placed later takes
    // them into account itself (see ChildPeer).
    void place()
    {
        const int x = GetScrollPos(window_, SB_HORZ);
        const int y = GetScrollPos(window_, SB_VERT);
        if (x == scrolledX_ && y == scrolledY_)
            return;
        ScrollWindowEx(window_, scrolledX_ - x, scrolledY_ - y, nullptr, nullptr, nullptr, nullptr,
                       SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
        scrolledX_ = x;
        scrolledY_ = y;
    }

    std::function<void()> closed_;
    std::wstring caption_;
    RECT bounds_{}; // left, top, width and height on the screen, once placed
    bool placed_ = false;
    std::vector<Pending*> pending_; // the controls to make after the window
    std::vector<backend::Peer*> chain_;
    int scrolledX_ = 0; // where the controls are scrolled to
    int scrolledY_ = 0;
    HWND focus_ = nullptr;
    bool shown_ = false;
    bool layingOut_ = false;
    int extentWidth_ = 0;
    int extentHeight_ = 0;
    std::vector<HICON> icons_;
};

LRESULT CALLBACK formProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (auto* form = dynamic_cast<FormPeer*>(HolderOf(window))) {
        const LRESULT result = form->Handle(message, wParam, lParam);
        if (message == WM_NCDESTROY)
            Hold(window, nullptr);
        return result;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

std::unique_ptr<backend::FormPeer> NewForm(std::function<void()> closed)
{
    return std::make_unique<FormPeer>(std::move(closed));
}

} // namespace vcl::win32

