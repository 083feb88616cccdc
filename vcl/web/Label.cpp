#include "WebPeers.h"

#include <optional>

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
        fitting_.reset();
        vcl_dom_set_text(element_, text.c_str());
    }

    void SetFont(const TFont& font) override
    {
        font_ = CssFont(font);
        fitting_.reset();
        vcl_dom_set_font(element_, font_.c_str());
    }

    // Asked after the font and again after the bounds as a label loads.
    backend::Size FittingSize() const override
    {
        if (!fitting_) {
            int width = 0;
            int height = 0;
            vcl_dom_measure(font_.c_str(), text_.c_str(), &width, &height);
            fitting_ = backend::Size{width, height};
        }
        return *fitting_;
    }

    void SetSelectable(bool selectable) override { vcl_dom_set_selectable(element_, selectable); }

    void Announce() override { vcl_dom_announce(element_); }

private:
    String text_;
    String font_ = CssFont(TFont{});
    mutable std::optional<backend::Size> fitting_; // until the text or the font changes
};

} // namespace

std::unique_ptr<backend::LabelPeer> NewLabel()
{
    return std::make_unique<LabelPeer>();
}

} // namespace vcl::web
