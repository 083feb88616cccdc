#include "Win32Peers.h"

#include <windowsx.h>

#include <cstdlib>
#include <optional>

namespace vcl::win32 {

namespace {

// A label: static text, or, where its text may be selected and copied, a
// read-only edit without a border that Tab passes by. A selectable label is
// static text too until the mouse first comes down on it: an edit takes
// half as long again to show each new result, and until then nobody needs
// to select one (Tab passes it by, and screen readers read the text alike).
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
        selectable_ = selectable;
        editing_ = false;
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
        if (editing_)
            return {L"EDIT", ES_READONLY | ES_AUTOHSCROLL | ES_LEFT};
        // SS_NOTIFY: a selectable one has the mouse's messages, not its parent.
        return {L"STATIC", SS_LEFT | SS_NOPREFIX | (selectable_ ? DWORD(SS_NOTIFY) : 0)};
    }

    std::wstring initialText() const override { return Wide(text_); }

    LRESULT Message(WNDPROC base, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (selectable_ && !editing_)
            switch (message) {
            case WM_SETCURSOR:
                SetCursor(LoadCursorW(nullptr, IDC_IBEAM));
                return TRUE;
            case WM_LBUTTONDOWN:
            case WM_LBUTTONDBLCLK:
            case WM_RBUTTONDOWN:
                // Made the edit, which has the click: the static one goes.
                editing_ = true;
                remake();
                SendMessageW(window_, message, wParam, lParam);
                if (message == WM_LBUTTONDOWN)
                    firstClick_ = {GetMessageTime(), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                return 0;
            default:
                break;
            }
        // A result is one value: a double click selects all of it, not the
        // word a comma or a minus would end. The click that made the edit
        // went to the static text, so the system sees no double click in
        // the next one; it is told by the time and the place.
        const bool secondOfFirst = message == WM_LBUTTONDOWN && firstClick_ && secondClick(lParam);
        if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDOWN)
            firstClick_.reset();
        if (selectable_ && (message == WM_LBUTTONDBLCLK || secondOfFirst)) {
            SetFocus(window_);
            SendMessageW(window_, EM_SETSEL, 0, -1);
            return 0;
        }
        return ChildPeer::Message(base, message, wParam, lParam);
    }

    // An edit's font brings margins that a label has not.
    void fontChanged() const override
    {
        if (editing_)
            SendMessageW(window_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
    }

    bool secondClick(LPARAM lParam) const
    {
        return static_cast<UINT>(GetMessageTime() - firstClick_->time) <= GetDoubleClickTime() &&
               std::abs(GET_X_LPARAM(lParam) - firstClick_->x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
               std::abs(GET_Y_LPARAM(lParam) - firstClick_->y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    }

    // On a screen's memory DC: the label may have no window yet.
    backend::Size measure() const
    {
        HDC dc = ScreenLikeDc();
        HGDIOBJ previous = SelectObject(dc, font_ ? static_cast<HGDIOBJ>(font_) : GetStockObject(DEFAULT_GUI_FONT));
        const std::wstring text = Wide(text_);
        RECT bounds{0, 0, 0, 0};
        DrawTextW(dc, text.empty() ? L" " : text.c_str(), -1, &bounds, DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, previous);
        // A read-only edit, its margins taken away, still keeps a pixel for the caret.
        const int width = (text.empty() ? 0 : bounds.right - bounds.left) + (selectable_ ? 2 : 0);
        return {UnscaledUp(width), UnscaledUp(static_cast<int>(metrics.tmHeight))};
    }

    struct Click {
        LONG time;
        int x, y;
    };

    String text_;
    bool selectable_ = false;
    bool editing_ = false; // a selectable label made the edit, by the mouse
    std::optional<Click> firstClick_; // the click that made it, for a double click
    mutable std::optional<backend::Size> fitting_; // until the text or the font changes
};

} // namespace

std::unique_ptr<backend::LabelPeer> NewLabel(WindowHolder* owner)
{
    return std::make_unique<LabelPeer>(owner);
}

} // namespace vcl::win32
