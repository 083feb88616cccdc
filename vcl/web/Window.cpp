#include "WebPeers.h"

#include <utility>

namespace vcl::web {

namespace {

// A framed window inside the page, with its caption in the title bar and in
// the document's title, a close box, and a client area that scrolls when it
// is smaller than its controls' extent. Tab and Shift+Tab go round the
// chain in the page, which else would leave the window for the browser's bar.
class FormPeer final : public ElementPeer<backend::FormPeer> {
public:
    explicit FormPeer(std::function<void()> closed)
        : ElementPeer(vclForm)
        , closed_(std::move(closed))
    {
        vcl_dom_set_close_label(element_, Say(Sentence::CloseBox).c_str());
        Listen(element_, [this](int event) {
            if (event == vclClosed)
                Close();
        });
    }

    void Show() override
    {
        visible_ = true;
        vcl_dom_show(element_);
    }

    void SetCaption(const String& caption) override { vcl_dom_set_text(element_, caption.c_str()); }

    // The page's button face, ButtonFace in its style sheet, is every backend's clBtnFace.
    void SetColor(TColor /*color*/) override {}

    void SetIcon(const TPixels& icon) override
    {
        const std::vector<unsigned char> rgba = Rgba(icon);
        vcl_dom_set_icon(rgba.data(), icon.Width, icon.Height);
    }

    void SetExtent(int width, int height) override { vcl_dom_set_extent(element_, width, height); }

    void SetTabOrder(const std::vector<backend::Peer*>& chain) override
    {
        std::vector<int> ids;
        for (backend::Peer* peer : chain)
            ids.push_back(ElementOf(peer));
        vcl_dom_set_tab_order(element_, ids.data(), static_cast<int>(ids.size()));
    }

    void Close() override
    {
        if (!visible_)
            return;
        visible_ = false;
        vcl_dom_hide(element_);
        closed_();
    }

    bool Visible() const override { return visible_; }
    int ClientWidth() const override { return vcl_dom_client_width(element_); }
    int ClientHeight() const override { return vcl_dom_client_height(element_); }

private:
    std::function<void()> closed_;
    bool visible_ = false;
};

} // namespace

std::unique_ptr<backend::FormPeer> NewForm(std::function<void()> closed)
{
    return std::make_unique<FormPeer>(std::move(closed));
}

} // namespace vcl::web
