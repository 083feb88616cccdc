/*
 * Puts a push button behind the peer interface: its caption waits in text_ until there is a
 * window, and a click comes back through Command to the handler given to NewButton.
 */
#include "Win32Peers.h"

#include <functional>
#include <utility>

namespace vcl::win32 {

namespace {

class ButtonPeer final : public ChildPeer<backend::ButtonPeer> {
public:
    ButtonPeer(WindowHolder* owner, std::function<void()> clicked)
        : ChildPeer(owner)
        , clicked_(std::move(clicked))
    {
    }

    void SetText(const String& text) override
    {
        // Kept even when a window exists, since initialText() hands it to a window made later.
        text_ = Wide(text);
        if (window_)
            SetWindowTextW(window_, text_.c_str());
    }

    void Command(WORD code) override
    {
        if (code == BN_CLICKED)
            clicked_();
    }

private:
    Kind kind() const override { return {L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON}; }
    std::wstring initialText() const override { return text_; }

    std::function<void()> clicked_;
    std::wstring text_;
};

} // namespace

std::unique_ptr<backend::ButtonPeer> NewButton(WindowHolder* owner, std::function<void()> clicked)
{
    return std::make_unique<ButtonPeer>(owner, std::move(clicked));
}

} // namespace vcl::win32
