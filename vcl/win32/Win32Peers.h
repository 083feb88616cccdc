#pragma once

// Private to the Win32 backend: the window behind each peer, and the layer's
// values as Windows'. Design pixels (96 to the inch) become the screen's by
// Scaled; tests reach a control's window through WindowOf.
//
// Implemented: every function of the contract; of the optional ones the
// accessible names and descriptions (MSAA), selectable labels, buddies,
// Announce, the large icon. The session's end (WM_ENDSESSION) closes the
// window, as Close does; the screen's dots to the inch scale every length.
// Missing: SetPreview (a window paints at its first show anyway).

#include "Backend.h"
#include "vcl/Controls.h"

#include <functional>
#include <memory>
#include <string>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

class TCanvas {
public:
    explicit TCanvas(HDC Dc)
        : dc(Dc)
    {
    }

    HDC dc;
};

namespace vcl::win32 {

std::wstring Wide(const String& text);
String Narrow(const wchar_t* text, std::size_t length);
String Narrow(const std::wstring& text);

// A memory DC like the screen's, kept: for measuring text, finding fonts
// and the screen's properties. The screen's own DC would cost Wine a call to
// its server each time it is taken and given back.
HDC ScreenLikeDc();

// The screen's dots per inch, and a design length in them.
int Dpi();
int Scaled(int designPixels);
int Unscaled(int screenPixels);
int UnscaledUp(int screenPixels); // the design length that covers them

HBRUSH ColourBrush(TColor color);
COLORREF ColourOf(TColor color);

// A control shown in a window that is not made yet: its own window is made
// right after that one.
class Pending {
public:
    virtual void Make() = 0;

protected:
    ~Pending() = default;
};

// What every Win32 peer holds: its window, made if it was not yet, where the
// windows of its child controls go too.
class WindowHolder {
public:
    virtual HWND Window() const = 0;
    virtual const String& AccessibleName() const = 0;
    virtual const String& AccessibleDescription() const = 0;

    // A window that is made late (a form's) keeps the controls shown in it
    // until then; the others are made by then.
    virtual bool Made() const { return true; }
    virtual void MakeAfter(Pending& control) { control.Make(); }
    virtual void Forget(Pending& /*control*/) {}

protected:
    ~WindowHolder() = default;
};

// The peers, each made by its own file for Factories.cpp, in their owner's
// window (or in none).
std::unique_ptr<backend::LabelPeer> NewLabel(WindowHolder* owner);
std::unique_ptr<backend::EditPeer> NewEdit(WindowHolder* owner);
std::unique_ptr<backend::ButtonPeer> NewButton(WindowHolder* owner, std::function<void()> clicked);
std::unique_ptr<backend::ImagePeer> NewImage(WindowHolder* owner, std::function<void(TCanvas&)> paint);
std::unique_ptr<backend::FormPeer> NewForm(std::function<void()> closed);

HWND WindowOf(backend::Peer* peer);
HWND WindowOf(const TControl& control);

// A message taken from the queue, handled as the program's loop handles it:
// Tab, the arrows, Return and Escape as in a dialog, in the window they came to.
void Dispatch(MSG& message);
// Every message the queue holds, so; tests' drivers run the loop by it.
void RunQueue();
WindowHolder* HolderOf(backend::Peer* peer);

// The peer a window of ours stands for, or null. Kept in the process, not in
// the window: under Wine each change to a window's own data is a call to
// Wine's server. Hold with null when the window no longer stands for it.
WindowHolder* HolderOf(HWND window);
void Hold(HWND window, WindowHolder* holder);

// A window class of ours, in the button-face colour; returns its name.
const wchar_t* RegisterWindowClass(const wchar_t* name, WNDPROC procedure);

// The window of a child control, with its place, text and visibility; its
// peer is found from it by HolderOf.
HWND CreateChild(const wchar_t* windowClass, DWORD style, DWORD extendedStyle, HWND parent, const RECT& bounds,
                 const std::wstring& text, int id, WindowHolder* holder);

// The id of a new control: clear of IDOK and IDCANCEL, which IsDialogMessage
// sends for Return and Escape.
int NextControlId();

// Called by the window that holds a control, for the control's notifications.
class Notified {
public:
    virtual void Command(WORD code) = 0;
    virtual LRESULT ColourStatic(HDC dc) = 0;

protected:
    ~Notified() = default;
};

// The brush a static or read-only control paints its background with: the
// window colour. On a palette screen its text goes on a transparent ground,
// since Wine paints an opaque one black there.
HBRUSH StaticBrush(HDC dc);

// The font for the layer's, scaled to the screen; one for each different
// font, kept until the program ends. A field, which the user types into, may
// be given another face (see Widgets.cpp).
HFONT DesignFont(const TFont& font, bool field);
// The answer to WM_GETOBJECT for a window of ours whose peer has a name or a
// description for screen readers, or 0 to leave it to the window's class.
LRESULT AccessibleObject(HWND window, WPARAM flags);

// The part of a peer that is the same for a form and every control.
template <class Interface>
class WindowPeer : public Interface, public WindowHolder, public Notified {
public:
    ~WindowPeer() override
    {
        if (window_) {
            Hold(window_, nullptr); // no message reaches this peer now
            DestroyWindow(window_);                        // with the windows of children still inside
        }
    }

    HWND Window() const override { return window_; }

    void SetAccessibleName(const String& name) override { name_ = name; }
    void SetAccessibleDescription(const String& description) override { description_ = description; }

    const String& AccessibleName() const override { return name_; }
    const String& AccessibleDescription() const override { return description_; }

    void Command(WORD /*code*/) override {}

    LRESULT ColourStatic(HDC dc) override
    {
        SetTextColor(dc, ColourOf(colour_));
        SetBkColor(dc, ColourOf(clBtnFace));
        return reinterpret_cast<LRESULT>(StaticBrush(dc));
    }

protected:
    mutable HWND window_ = nullptr;
    HFONT font_ = nullptr; // shared: see DesignFont
    TColor colour_ = clWindowText;
    String name_;
    String description_;
};

// A control's window is made when first needed, as a window handle in the
// VCL is: for most controls at their first show, with their place, text and
// font, as one change of a window rather than one for each of them; or, shown
// in a form not made yet, right after the form's.
template <class Interface>
class ChildPeer : public WindowPeer<Interface>, public Pending {
public:
    explicit ChildPeer(WindowHolder* owner)
        : owner_(owner)
    {
    }

    ~ChildPeer() override
    {
        if (owner_)
            owner_->Forget(*this);
    }

    HWND Window() const override
    {
        if (!this->window_)
            create(false);
        return this->window_;
    }

    void SetParent(backend::Peer* parent) override
    {
        WindowHolder* owner = HolderOf(parent);
        if (!owner || owner == owner_)
            return;
        if (owner_)
            owner_->Forget(*this);
        owner_ = owner;
        if (this->window_)
            ::SetParent(this->window_, owner->Window());
    }

    void SetBounds(int left, int top, int width, int height) override
    {
        bounds_ = {Scaled(left), Scaled(top), Scaled(width), Scaled(height)};
        if (shown()) {
            const RECT at = placed();
            MoveWindow(this->window_, at.left, at.top, at.right, at.bottom, TRUE);
        }
    }

    void SetFont(const TFont& font) override
    {
        const Kind made = kind();
        this->font_ = DesignFont(font, lstrcmpiW(made.windowClass, L"EDIT") == 0 && !(made.style & ES_READONLY));
        this->colour_ = font.Color;
        if (this->window_) {
            SendMessageW(this->window_, WM_SETFONT, reinterpret_cast<WPARAM>(this->font_), shown());
            fontChanged();
        }
    }

    void Show() override
    {
        if (!this->window_) {
            if (owner_ && !owner_->Made())
                owner_->MakeAfter(*this);
            else
                create(true);
        } else {
            const RECT at = placed();
            SetWindowPos(this->window_, nullptr, at.left, at.top, at.right, at.bottom,
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        }
    }

    void TakeFocus() override { SetFocus(Window()); }

protected:
    struct Kind {
        const wchar_t* windowClass;
        DWORD style;
        DWORD extendedStyle = 0;
    };
    virtual Kind kind() const = 0;
    virtual std::wstring initialText() const { return {}; }
    virtual void fontChanged() const {} // after each font the window is given
    virtual void created() const {}     // after the window is made and has its font

    // Every message to the window, before its class's procedure, base, has it.
    virtual LRESULT Message(WNDPROC base, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT)
            if (const LRESULT object = AccessibleObject(this->window_, wParam))
                return object;
        return CallWindowProcW(base, this->window_, message, wParam, lParam);
    }

    bool shown() const { return this->window_ && (GetWindowLongW(this->window_, GWL_STYLE) & WS_VISIBLE) != 0; }

    // Makes the window again, where its kind changed.
    void remake()
    {
        if (!this->window_)
            return;
        const bool visible = shown();
        Hold(this->window_, nullptr);
        DestroyWindow(this->window_);
        this->window_ = nullptr;
        if (visible)
            create(true);
    }

private:
    void Make() override
    {
        if (!this->window_)
            create(true);
    }

    void create(bool visible) const
    {
        const Kind made = kind();
        parent_ = owner_ ? owner_->Window() : nullptr;
        this->window_ = CreateChild(made.windowClass, made.style | (visible ? WS_VISIBLE : 0), made.extendedStyle,
                                    parent_, placed(), initialText(), id_, const_cast<ChildPeer*>(this));
        if (this->font_) {
            SendMessageW(this->window_, WM_SETFONT, reinterpret_cast<WPARAM>(this->font_), FALSE);
            fontChanged();
        }
        SetWindowLongPtrW(this->window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&procedure));
        created();
    }

    // In front of the class's procedure; nothing kept in the window's
    // properties, which under Wine cost a call to its server each message.
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        const auto base = reinterpret_cast<WNDPROC>(GetClassLongPtrW(window, GCLP_WNDPROC));
        auto* peer = dynamic_cast<ChildPeer*>(HolderOf(window));
        if (!peer)
            return CallWindowProcW(base, window, message, wParam, lParam); // its peer gone
        LRESULT result = 0;
        guarded([&] { result = peer->Message(base, message, wParam, lParam); });
        if (message == WM_NCDESTROY) // destroyed with its parent: the map forgets it
            Hold(window, nullptr);
        return result;
    }

    // The bounds in the parent's client area, which a form scrolls.
    RECT placed() const
    {
        return {bounds_.left - GetScrollPos(parent_, SB_HORZ), bounds_.top - GetScrollPos(parent_, SB_VERT),
                bounds_.right, bounds_.bottom};
    }

    WindowHolder* owner_;
    mutable HWND parent_ = nullptr; // the owner's window, once this one is made
    RECT bounds_{}; // left, top, width and height on the screen, unscrolled
    const int id_ = NextControlId();
};

} // namespace vcl::win32
