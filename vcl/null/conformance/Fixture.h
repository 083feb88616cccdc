#pragma once

// What the tests read and do through the null backend's peers: what each
// was told, and the two actions of a user it can stand for.

#include "NullPeers.h"

namespace vcl::null {

// The state behind a control's peer.
PeerState& StateOf(const TControl& control);

// The form's icons, extent and tab order.
FormState& FormStateOf(const TControl& form);

// Clicks a button as the user would; the handler's error goes to ShownErrors.
void Click(const TControl& button);

// Closes a form as the window system's close box would.
void CloseByUser(const TControl& form);

} // namespace vcl::null
