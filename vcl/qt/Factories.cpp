/*
 * Connects the backend's creation calls to their Qt makers: an owner peer is turned into the Qt
 * parent for the new control, and callbacks are moved along. A form alone takes no owner.
 */
#include "QtPeers.h"

namespace vcl::backend {

std::unique_ptr<LabelPeer> CreateLabel(Peer* owner)
{
    return qt::NewLabel(qt::clientOf(owner));
}

std::unique_ptr<EditPeer> CreateEdit(Peer* owner)
{
    return qt::NewEdit(qt::clientOf(owner));
}

std::unique_ptr<ButtonPeer> CreateButton(Peer* owner, std::function<void()> clicked)
{
    return qt::NewButton(qt::clientOf(owner), std::move(clicked));
}

std::unique_ptr<ImagePeer> CreateImage(Peer* owner, std::function<void(TCanvas&)> paint)
{
    return qt::NewImage(qt::clientOf(owner), std::move(paint));
}

std::unique_ptr<FormPeer> CreateForm(std::function<void()> closed)
{
    return qt::NewForm(std::move(closed));
}

} // namespace vcl::backend
