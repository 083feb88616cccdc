#include "WebPeers.h"

#include <utility>

namespace vcl::web {

namespace {

// A <canvas> whose backing store has the screen's device pixels; the page
// sizes it and asks for a paint at the next frame.
class ImagePeer final : public ElementPeer<backend::ImagePeer> {
public:
    explicit ImagePeer(std::function<void(TCanvas&)> paint)
        : ElementPeer(vclImage)
    {
        Listen(element_, [this, paint = std::move(paint)](int event) {
            if (event != vclPaint)
                return;
            TCanvas canvas(element_);
            paint(canvas);
        });
    }

    void Invalidate() override { vcl_dom_invalidate(element_); }

    void SetPreview(const String& mediaType, const std::vector<unsigned char>& bytes, bool stretched) override
    {
        vcl_dom_set_preview(element_, mediaType.c_str(), bytes.data(), mediaType.empty() ? 0 : static_cast<int>(bytes.size()),
                            stretched);
    }
};

} // namespace

std::unique_ptr<backend::ImagePeer> NewImage(std::function<void(TCanvas&)> paint)
{
    return std::make_unique<ImagePeer>(std::move(paint));
}

} // namespace vcl::web
