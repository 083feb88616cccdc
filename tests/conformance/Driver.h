#pragma once

// What the conformance suite asks of a backend: to act on its windows as a
// user would, through the toolkit's own input, and to read back what the
// toolkit shows. Each backend writes one driver, in its folder as
// conformance/Driver.cpp (and, for what it links, conformance/Driver.cmake).
//
// A driver that cannot do a thing returns false, or no value: the rows that
// need it are skipped, each naming what it lacked. A backend's first run
// lists so what it still has to do.

#include "vcl/Controls.h"
#include "vcl/Forms.h"

#include <memory>
#include <optional>

namespace conformance {

enum class Keystroke { Tab, ShiftTab, Return, KeypadEnter, Space, Escape, Home, Right, Delete, Digit1, Digit5, Point, Comma, KeypadDecimal };

const char* nameOf(Keystroke key);

struct Size {
    int width = 0;
    int height = 0;
};

// An error box as it was shown, before the driver closed it.
struct ErrorBox {
    String title;
    String message;
    // Whether it kept input from its window while it was up; no value where
    // the driver cannot tell.
    std::optional<bool> modal;
};

class Driver {
public:
    virtual ~Driver() = default;

    // Before the layer starts: a toolkit of the driver's own (Qt's offscreen
    // platform, say), or nothing.
    virtual void Start(int& /*argc*/, char** /*argv*/) {}
    // Lets the toolkit deliver what is due: queued events, paints, a window
    // becoming active. Called after every action and before every reading.
    virtual void Settle() {}
    // Once a form is shown: until its window can take input.
    virtual bool WaitUntilActive(const TCustomForm& /*form*/) { return true; }

    // The user's input, to whatever has the keyboard focus.
    virtual bool Press(Keystroke /*key*/) { return false; }
    virtual bool Type(const String& /*text*/) { return false; }
    // The text on the clipboard, then the toolkit's paste shortcut.
    virtual bool Paste(const String& /*text*/) { return false; }
    // A click with the primary button in the middle of the control.
    virtual bool Click(const TControl& /*control*/) { return false; }
    // The window system's close box, or its equivalent.
    virtual bool CloseByWindowSystem(const TCustomForm& /*form*/) { return false; }

    // What the toolkit shows.
    virtual std::optional<String> TextOf(const TControl& /*control*/) { return {}; }
    virtual std::optional<String> SelectedText(const TControl& /*edit*/) { return {}; }
    // The control of form that has the keyboard focus; null for none.
    virtual std::optional<const TControl*> Focused(const TCustomForm& /*form*/) { return {}; }
    // The size of the control's text in its font, measured by the toolkit.
    virtual std::optional<Size> TextExtent(const TControl& /*control*/) { return {}; }
    // The size the client area's contents can be scrolled over.
    virtual std::optional<Size> ScrollableSize(const TCustomForm& /*form*/) { return {}; }

    // The error boxes: the driver answers each with its OK button as soon
    // as it is up, and keeps what it showed, oldest first. No value where
    // the driver cannot see them.
    virtual std::optional<std::vector<ErrorBox>> TakeErrorBoxes() { return {}; }
};

// The backend's driver, defined in its conformance/Driver.cpp.
std::unique_ptr<Driver> MakeDriver();

} // namespace conformance
