#pragma once

// Private to the Win32 backend: the window behind each peer, and the layer's
// values as Windows'. Design pixels (96 to the inch) become the screen's by
// Scaled; tests reach a control's window through WindowOf.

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

// The screen's dots per inch, and a design length in them.
int Dpi();
int Scaled(int designPixels);
int Unscaled(int screenPixels);
int UnscaledUp(int screenPixels); // the design length that covers them

HBRUSH ColourBrush(TColor color);
COLORREF ColourOf(TColor color);

// What every Win32 peer holds: its window, and the window inside it where the
// windows of child controls go (the same for all but a form).
class WindowHolder {
public:
    virtual HWND Window() const = 0;
    virtual HWND Client() const = 0;
    virtual const String& AccessibleName() const = 0;
    virtual const String& AccessibleDescription() const = 0;

protected:
    ~WindowHolder() = default;
};

// The peers, each made by its own file for Factories.cpp.
std::unique_ptr<backend::LabelPeer> NewLabel(HWND parent);
std::unique_ptr<backend::EditPeer> NewEdit(HWND parent);
std::unique_ptr<backend::ButtonPeer> NewButton(HWND parent, std::function<void()> clicked);
std::unique_ptr<backend::ImagePeer> NewImage(HWND parent, std::function<void(TCanvas&)> paint);
std::unique_ptr<backend::FormPeer> NewForm(std::function<void()> closed);

HWND ClientOf(backend::Peer* owner);
HWND WindowOf(backend::Peer* peer);
HWND WindowOf(const TControl& control);

// The peer a window of ours stands for, or null.
WindowHolder* HolderOf(HWND window);

// A window class of ours, in the button-face colour; returns its name.
const wchar_t* RegisterWindowClass(const wchar_t* name, WNDPROC procedure);

// The window class of the area that holds a form's controls; it passes their
// notifications to their peers.
const wchar_t* ClientClass();

// The window of a child control, with its place, text and visibility; its
// peer is found from it by HolderOf.
HWND CreateChild(const wchar_t* windowClass, DWORD style, DWORD extendedStyle, HWND parent, const RECT& bounds,
                 const std::wstring& text, int id, WindowHolder* holder);

// The id of a new control: clear of IDOK and IDCANCEL, which IsDialogMessage
// sends for Return and Escape.
int NextControlId();

// Called by the client area for the notifications of its children.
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
            SetWindowLongPtrW(window_, GWLP_USERDATA, 0); // no message reaches this peer now
            DestroyWindow(window_);                        // with the windows of children still inside
        }
    }

    HWND Window() const override { return window_; }
    HWND Client() const override { return Window(); }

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
// font, as one change of a window rather than one for each of them.
template <class Interface>
class ChildPeer : public WindowPeer<Interface> {
public:
    explicit ChildPeer(HWND parent)
        : parent_(parent)
    {
    }

    HWND Window() const override
    {
        if (!this->window_)
            create(false);
        return this->window_;
    }

    void SetParent(backend::Peer* parent) override
    {
        HWND client = ClientOf(parent);
        if (!client)
            return;
        parent_ = client;
        if (this->window_ && GetParent(this->window_) != client)
            ::SetParent(this->window_, client);
    }

    void SetBounds(int left, int top, int width, int height) override
    {
        bounds_ = {Scaled(left), Scaled(top), Scaled(width), Scaled(height)};
        if (shown())
            MoveWindow(this->window_, bounds_.left, bounds_.top, bounds_.right, bounds_.bottom, TRUE);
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
        if (!this->window_)
            create(true);
        else
            SetWindowPos(this->window_, nullptr, bounds_.left, bounds_.top, bounds_.right, bounds_.bottom,
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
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
        SetWindowLongPtrW(this->window_, GWLP_USERDATA, 0);
        DestroyWindow(this->window_);
        this->window_ = nullptr;
        if (visible)
            create(true);
    }

private:
    void create(bool visible) const
    {
        const Kind made = kind();
        this->window_ = CreateChild(made.windowClass, made.style | (visible ? WS_VISIBLE : 0), made.extendedStyle,
                                    parent_, bounds_, initialText(), id_, const_cast<ChildPeer*>(this));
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
        return result;
    }

    HWND parent_;
    RECT bounds_{}; // left, top, width and height on the screen
    const int id_ = NextControlId();
};

} // namespace vcl::win32
