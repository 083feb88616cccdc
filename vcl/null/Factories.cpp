#include "NullPeers.h"

#include <memory>
#include <utility>

// A real backend: each makes the toolkit's widget inside owner's client area
// (a window on its own for a form), with the callback it calls.
namespace vcl::backend {

std::unique_ptr<LabelPeer> CreateLabel(Peer* /*owner*/)
{
    return std::make_unique<null::LabelPeer>();
}

std::unique_ptr<EditPeer> CreateEdit(Peer* /*owner*/)
{
    return std::make_unique<null::EditPeer>();
}

std::unique_ptr<ButtonPeer> CreateButton(Peer* /*owner*/, std::function<void()> clicked)
{
    return std::make_unique<null::ButtonPeer>(std::move(clicked));
}

std::unique_ptr<ImagePeer> CreateImage(Peer* /*owner*/, std::function<void(TCanvas&)> paint)
{
    return std::make_unique<null::ImagePeer>(std::move(paint));
}

std::unique_ptr<FormPeer> CreateForm(std::function<void()> closed)
{
    return std::make_unique<null::FormPeer>(std::move(closed));
}

} // namespace vcl::backend
