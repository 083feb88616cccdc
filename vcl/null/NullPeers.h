#pragma once

// The null backend: no window system at all. Each peer keeps what it is told,
// for tests to read through StateOf; the loop returns at once, as a browser's
// does; errors go to a list. A new backend starts as a copy of this folder:
// each function says in a line what a real backend must do in its place.
//
// Implemented: every function of the contract in ../src/backend/.
// Missing, on purpose: painting, input, a screen.

#include "Backend.h"
#include "vcl/Controls.h"

#include <functional>
#include <vector>

class TCanvas {}; // a real backend: its painter

namespace vcl::null {

// What a peer was last told.
struct PeerState {
    backend::Peer* parent = nullptr;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    TFont font;
    bool shown = false;
    bool focused = false;
    String accessibleName;
    String accessibleDescription;
    String text; // a label's, button's or field's text, a form's caption
};

class StatePeer {
public:
    PeerState state;

protected:
    ~StatePeer() = default;
};

// The state behind a control's peer.
PeerState& StateOf(const TControl& control);

// The error boxes shown so far, oldest first.
struct ShownError {
    String title;
    String message;
};
std::vector<ShownError>& ShownErrors();

// Clicks a button as the user would; the handler's error goes to ShownErrors.
void Click(const TControl& button);

// Closes a form as the window system's close box would.
void CloseByUser(const TControl& form);

// The form's icons as given, and the extent and tab order it was told.
struct FormState {
    std::vector<TPixels> icons;
    int extentWidth = 0;
    int extentHeight = 0;
    std::vector<backend::Peer*> tabOrder;
    bool closed = false;
};
FormState& FormStateOf(const TControl& form);

} // namespace vcl::null
