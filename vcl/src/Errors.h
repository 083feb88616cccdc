#pragma once

// Private to the layer: where errors go that no handler caught.

#include "vcl/SysUtils.h"

#include <exception>
#include <functional>

namespace vcl {

// The application's error box, which an error that escaped an event handler goes to.
void SetUnhandledHandler(std::function<void(const Exception&)> handler);
void ShowUnhandled(const Exception& error);

// Writes "program: message" on the terminal: the error display when no window
// can be shown.
void ReportToTerminal(const String& message);

// Runs an event handler; whatever it raises is shown here, so that no
// exception unwinds through the toolkit's event dispatch.
template <class Handler>
void guarded(Handler&& handler) noexcept
{
    try {
        try {
            handler();
        } catch (const Exception& exception) {
            ShowUnhandled(exception);
        } catch (const std::exception& exception) {
            ShowUnhandled(Exception(exception.what()));
        } catch (...) {
            ShowUnhandled(Exception(""));
        }
    } catch (...) {
        // Showing the box failed as well (out of memory): nothing more can be said.
    }
}

// The handler as a backend is given it: guarded at every call, so that a
// backend can call it from inside the toolkit's frames as it is.
template <class... Args, class Handler>
std::function<void(Args...)> Guarded(Handler handler)
{
    return [handler = std::move(handler)](Args... args) noexcept { guarded([&] { handler(args...); }); };
}

} // namespace vcl
