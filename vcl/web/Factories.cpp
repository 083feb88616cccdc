/*
 * Joins the layer's factory functions to the web peers: each makes its element, hands over the
 * callback if it has one, and puts the peer into its owner.
 */
#include "WebPeers.h"

#include <utility>

namespace vcl::backend {

namespace {

// Peer is here the unique_ptr itself, so ownership passes through to the caller; a null owner
// leaves the element without a parent.
template <class Peer>
Peer inside(Peer peer, backend::Peer* owner)
{
    if (owner)
        peer->SetParent(owner);
    return peer;
}

} // namespace

std::unique_ptr<LabelPeer> CreateLabel(Peer* owner)
{
    return inside(web::NewLabel(), owner);
}

std::unique_ptr<EditPeer> CreateEdit(Peer* owner)
{
    return inside(web::NewEdit(), owner);
}

std::unique_ptr<ButtonPeer> CreateButton(Peer* owner, std::function<void()> clicked)
{
    return inside(web::NewButton(std::move(clicked)), owner);
}

std::unique_ptr<ImagePeer> CreateImage(Peer* owner, std::function<void(TCanvas&)> paint)
{
    return inside(web::NewImage(std::move(paint)), owner);
}

std::unique_ptr<FormPeer> CreateForm(std::function<void()> closed)
{
    return web::NewForm(std::move(closed));
}

} // namespace vcl::backend
