/*
 * Casts a control's peer to its null type, to reach its state or act as the user.
 */
#include "Fixture.h"

namespace vcl::null {

PeerState& StateOf(const TControl& control)
{
    // Casts across from one base of Keeping to the other; any other peer throws std::bad_cast.
    return dynamic_cast<StatePeer&>(control.Peer()).state;
}

FormState& FormStateOf(const TControl& form)
{
    return dynamic_cast<FormPeer&>(form.Peer()).form;
}

void Click(const TControl& button)
{
    dynamic_cast<ButtonPeer&>(button.Peer()).Click();
}

void CloseByUser(const TControl& form)
{
    dynamic_cast<FormPeer&>(form.Peer()).Close();
}

} // namespace vcl::null
