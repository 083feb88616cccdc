#include "Errors.h"

#include "backend/Process.h"

#include <utility>

namespace vcl {

namespace {

std::function<void(const Exception&)>& unhandledHandler()
{
    static std::function<void(const Exception&)> handler;
    return handler;
}

} // namespace

void SetUnhandledHandler(std::function<void(const Exception&)> handler)
{
    unhandledHandler() = std::move(handler);
}

void ShowUnhandled(const Exception& error)
{
    if (unhandledHandler())
        unhandledHandler()(error);
    else
        ReportToTerminal(error.Message());
}

void ReportToTerminal(const String& message)
{
    backend::WriteToTerminal(backend::ProgramName() + ": " + message);
}

} // namespace vcl
