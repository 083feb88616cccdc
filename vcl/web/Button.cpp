#include "WebPeers.h"

#include <utility>

namespace vcl::web {

namespace {

// A <button>: the browser presses it by the mouse, Space and Return.
class ButtonPeer final : public ElementPeer<backend::ButtonPeer> {
public:
    explicit ButtonPeer(std::function<void()> clicked)
        : ElementPeer(vclButton)
    {
        Listen(element_, [clicked = std::move(clicked)](int event) {
            if (event == vclClicked)
                clicked();
        });
    }

    void SetText(const String& text) override { vcl_dom_set_text(element_, text.c_str()); }
};

} // namespace

std::unique_ptr<backend::ButtonPeer> NewButton(std::function<void()> clicked)
{
    return std::make_unique<ButtonPeer>(std::move(clicked));
}

} // namespace vcl::web
