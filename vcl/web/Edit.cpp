#include "WebPeers.h"

namespace vcl::web {

namespace {

// An <input>. The page keeps the field's rules: a paste or a drop inserts
// vcl::PastedLine of its text, the keypad's decimal key types the user's
// separator, and Return and Escape press nothing, as in any <input> outside
// a <form>.
class EditPeer final : public ElementPeer<backend::EditPeer> {
public:
    EditPeer()
        : ElementPeer(vclEdit)
    {
    }

    String Text() const override
    {
        return ReadText([this](char* buffer, int size) { return vcl_dom_get_text(element_, buffer, size); });
    }

    void SetText(const String& text) override { vcl_dom_set_text(element_, text.c_str()); }
};

} // namespace

std::unique_ptr<backend::EditPeer> NewEdit()
{
    return std::make_unique<EditPeer>();
}

} // namespace vcl::web
