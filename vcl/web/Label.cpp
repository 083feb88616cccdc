#include "WebPeers.h"

namespace vcl::web {

namespace {

// A text element that sizes itself to its text; where it may be selected,
// a double click selects the whole value.
class LabelPeer final : public ElementPeer<backend::LabelPeer> {
public:
    LabelPeer()
        : ElementPeer(vclLabel)
    {
    }

    void SetText(const String& text) override
    {
        text_ = text;
        vcl_dom_set_text(element_, text.c_str());
    }

    void SetFont(const TFont& font) override
    {
        font_ = CssFont(font);
        vcl_dom_set_font(element_, font_.c_str());
    }

    backend::Size FittingSize() const override
    {
        int width = 0;
        int height = 0;
        vcl_dom_measure(font_.c_str(), text_.c_str(), &width, &height);
        return {width, height};
    }

    void SetSelectable(bool selectable) override { vcl_dom_set_selectable(element_, selectable); }

    void Announce() override { vcl_dom_announce(element_); }

private:
    String text_;
    String font_ = CssFont(TFont{});
};

} // namespace

std::unique_ptr<backend::LabelPeer> NewLabel()
{
    return std::make_unique<LabelPeer>();
}

} // namespace vcl::web
