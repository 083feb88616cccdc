#include "Win32Peers.h"

#include "vcl/SysUtils.h"

#include <algorithm>

namespace vcl::win32 {

namespace {

String windowText(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(copied, 0)));
    return Narrow(text);
}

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

    void created() const override { SendMessageW(window_, EM_SETLIMITTEXT, 0x7FFFFFFE, 0); }

    LRESULT Message(WNDPROC base, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_KEYDOWN:
            decimalKey_ = wParam == VK_DECIMAL;
            break;
        case WM_CHAR:
            if (decimalKey_) {
                decimalKey_ = false;
                if ((GetWindowLongW(window_, GWL_STYLE) & ES_READONLY) == 0)
                    SendMessageW(window_, EM_REPLACESEL, TRUE,
                                 reinterpret_cast<LPARAM>(Wide(FormatSettings().DecimalSeparator).c_str()));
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
        if (!OpenClipboard(window))
            return;
        std::wstring text;
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            if (const auto* locked = static_cast<const wchar_t*>(GlobalLock(data))) {
                text = locked;
                GlobalUnlock(data);
            }
        }
        CloseClipboard();
        // No text (an empty clipboard, or one whose owner gave none) pastes
        // nothing: the selection stays, where EM_REPLACESEL would delete it.
        if (text.empty())
            return;
        if (!TextFits(static_cast<std::size_t>(GetWindowTextLengthW(window)), text.size(), bytesPerCharacter))
            throw Exception(Say(Sentence::PasteTooLong)); // to the box, from the window procedure's guard
        text = Wide(PastedLine(Narrow(text)));
        SendMessageW(window, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    }

    // Wine's edit control takes about 20 bytes of private memory a character
    // pasted (bench/windows/paste_cost: 22.9 at 200,000 characters, falling
    // as the text grows); three times that leaves room.
    static constexpr std::size_t bytesPerCharacter = 64;

    std::wstring text_; // until the window is made
    bool decimalKey_ = false; // the character to come is the keypad's decimal key's
};

} // namespace

std::unique_ptr<backend::EditPeer> NewEdit(WindowHolder* owner)
{
    return std::make_unique<EditPeer>(owner);
}

} // namespace vcl::win32
