#pragma once

// Private to the layer: what the backends say to the user, worded in one
// place. A backend names what happened and gives its particulars; the layer
// gives the sentence, in the language of every other text of the program.

#include "vcl/SysUtils.h"

#include <initializer_list>

namespace vcl {

enum class Sentence {
    // No window can be shown; with the display's or platform's name as %1.
    DisplayUnset,          // DISPLAY is not set
    X11Unreachable,        // %1 the display
    X11Silent,             // %1 the display, which took the connection and said nothing
    WaylandUnreachable,    // %1 the display
    PlatformMissing,       // %1 the platform asked for
    PlatformFailed,        // %1 the platform
    PlatformWindowless,    // %1 a platform with no desktop windows
    ScreenTooShallow,      // %1 the screen's bits per pixel
    WindowCannotBeShown,   // a desktop notification's title, over one of the above
    // The process's limits: %1 what is allowed, %2 what the program needs.
    TooFewDescriptors,
    StackTooSmall,         // in KiB
    AddressSpaceTooSmall,  // in MiB
    // While the window is up.
    ConnectionLost,        // %1 the display; the program has ended
    DescriptorsExhausted,  // the program has ended
    OutOfMemoryInAction,   // an action that was given up
    PasteTooLong,
    PasteUnfinished,       // the clipboard's owner stopped, or went, before its text was whole
    WindowNotMade,
    ControlNotMade,
    CloseBox,              // a window's close box, as a screen reader names it
    // Settings the program set aside, and went on without.
    ScaleFactorDropped,    // %1 the factor as given
    DpiDropped,            // %1 the dots to the inch
    SessionBusSilent,
    AccessibilityBusSilent,
};

// The sentence, with %1, %2 … taken by the particulars in turn.
String Say(Sentence sentence, std::initializer_list<String> particulars = {});

} // namespace vcl
