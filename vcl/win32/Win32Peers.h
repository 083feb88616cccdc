#pragma once

// Private to the Win32 backend: the window behind each peer, and the layer's
// values as Windows'. Design pixels (96 to the inch) become the screen's by
// Scaled; tests reach a control's window through WindowOf.

#include "Backend.h"
#include "vcl/Controls.h"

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

protected:
    ~WindowHolder() = default;
};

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

// The window of a child control; its peer is found from it by HolderOf. Its
// id is the next free one, or the one given.
HWND CreateChild(const wchar_t* windowClass, DWORD style, DWORD extendedStyle, HWND parent, WindowHolder* holder,
                 int id = 0);

// Called by the client area for the notifications of its children.
class Notified {
public:
    virtual void Command(WORD code) = 0;
    virtual LRESULT ColourStatic(HDC dc) = 0;

protected:
    ~Notified() = default;
};

// The part of a peer that is the same for every control.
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
    HWND Client() const override { return window_; }

    void SetParent(backend::Peer* parent) override
    {
        HWND client = ClientOf(parent);
        if (client && GetParent(window_) != client)
            ::SetParent(window_, client);
    }

    // A hidden control takes its bounds as it is shown: one change of its
    // window, not two, for each control of a form that loads.
    void SetBounds(int left, int top, int width, int height) override
    {
        bounds_ = {Scaled(left), Scaled(top), Scaled(width), Scaled(height)};
        if (shown())
            MoveWindow(window_, bounds_.left, bounds_.top, bounds_.right, bounds_.bottom, TRUE);
    }

    void SetFont(const TFont& font) override;

    void Show() override
    {
        SetWindowPos(window_, nullptr, bounds_.left, bounds_.top, bounds_.right, bounds_.bottom,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    void SetAccessibleName(const String& name) override;
    void SetAccessibleDescription(const String& description) override { description_ = description; }
    void TakeFocus() override { SetFocus(window_); }

    void Command(WORD /*code*/) override {}

    LRESULT ColourStatic(HDC dc) override
    {
        SetTextColor(dc, ColourOf(colour_));
        SetBkColor(dc, ColourOf(clBtnFace));
        return reinterpret_cast<LRESULT>(ColourBrush(clBtnFace));
    }

protected:
    bool shown() const { return (GetWindowLongW(window_, GWL_STYLE) & WS_VISIBLE) != 0; }

    HWND window_ = nullptr;
    RECT bounds_{}; // left, top, width and height on the screen
    HFONT font_ = nullptr; // shared: see DesignFont
    TColor colour_ = clWindowText;
    String description_;
};

// The font for the layer's, scaled to the screen; one for each different
// font, kept until the program ends.
HFONT DesignFont(const TFont& font);
void SetAccessibleNameOf(HWND window, const String& name);

template <class Interface>
void WindowPeer<Interface>::SetFont(const TFont& font)
{
    font_ = DesignFont(font);
    colour_ = font.Color;
    SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), shown());
}

template <class Interface>
void WindowPeer<Interface>::SetAccessibleName(const String& name)
{
    SetAccessibleNameOf(window_, name);
}

} // namespace vcl::win32
