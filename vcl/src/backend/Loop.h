#pragma once

// The backend's application and its message loop, written so that a toolkit
// whose loop cannot block (a browser's) meets it as well as one that can.

#include "vcl/SysUtils.h"

#include <functional>
#include <memory>

namespace vcl::backend {

class FormPeer;

class Toolkit {
public:
    virtual ~Toolkit() = default;

    // Runs the loop until Quit, then calls ended. A toolkit that can block
    // returns only then; one that cannot returns at once, the loop goes on,
    // and ended is called when Quit has ended it.
    virtual void Run(std::function<void()> ended) = 0;
    // Ends the loop, from inside one of its events.
    virtual void Quit() = 0;

    // The error box, modal to the window if one is shown, titled and with an
    // OK button; closed runs once the user has closed it (or the box went by
    // any other means), whether the box blocked until then or not. Where no window can be shown, a line on the
    // terminal instead (vcl::ReportToTerminal), and closed runs at once.
    virtual void ShowError(const String& title, const String& message, FormPeer* owner,
                           std::function<void()> closed) = 0;
};

// Brings the toolkit up, or takes the one running (a test's). An end of the
// session (a signal, a logout) calls endSession from the loop, after closing
// any error box. A backend on a POSIX system calls posix::PrepareProcess
// first, and has its loop watch a posix::SignalPipe for the signals that end
// a session (../../posix/Posix.h); one whose window system says so itself
// (Windows' WM_ENDSESSION) may close the main window instead. Raises, the toolkit up, when the screen cannot show the
// program's windows: errors then go to the terminal. Like every callback of
// the contract, endSession and closed are guarded by the layer: they raise
// nothing.
std::unique_ptr<Toolkit> StartToolkit(std::function<void()> endSession);

} // namespace vcl::backend
