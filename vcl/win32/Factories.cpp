/*
 * Passes creation on to the win32 makers: an owner is first cast to its WindowHolder, arriving as
 * null if it is null or no holder, callbacks are moved along, and a form takes no owner.
 */
#include "Win32Peers.h"

namespace vcl::backend {

std::unique_ptr<LabelPeer> CreateLabel(Peer* owner)
{
    return win32::NewLabel(win32::HolderOf(owner));
}

std::unique_ptr<EditPeer> CreateEdit(Peer* owner)
{
    return win32::NewEdit(win32::HolderOf(owner));
}

std::unique_ptr<ButtonPeer> CreateButton(Peer* owner, std::function<void()> clicked)
{
    return win32::NewButton(win32::HolderOf(owner), std::move(clicked));
}

std::unique_ptr<ImagePeer> CreateImage(Peer* owner, std::function<void(TCanvas&)> paint)
{
    return win32::NewImage(win32::HolderOf(owner), std::move(paint));
}

std::unique_ptr<FormPeer> CreateForm(std::function<void()> closed)
{
    return win32::NewForm(std::move(closed));
}

} // namespace vcl::backend
