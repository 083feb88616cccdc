/*
 * Runs the program's message loop and its error box: Run and RunQueue both pass what they take
 * from the queue through Dispatch, Run waiting for more until Quit ends it, RunQueue returning
 * once the queue is empty.
 */
#include "Win32Peers.h"

#include <commctrl.h>

namespace vcl::win32 {

void Dispatch(MSG& message)
{
    HWND top = GetAncestor(message.hwnd, GA_ROOT);
    // Gives Tab, Enter and Escape their dialog meaning in an ordinary window; a message it has
    // taken is already processed and must not be dispatched again.
    if (top && IsDialogMessageW(top, &message))
        return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

void RunQueue()
{
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        Dispatch(message);
}

namespace {

class Toolkit final : public backend::Toolkit {
public:
    void Run(std::function<void()> ended) override
    {
        MSG message{};
        while (GetMessageW(&message, nullptr, 0, 0) > 0)
            Dispatch(message);
        ended();
    }

    void Quit() override { PostQuitMessage(0); }

    void ShowError(const String& title, const String& message, backend::FormPeer* owner,
                   std::function<void()> closed) override
    {
        // Blocks until answered; without an owner to disable, MB_TASKMODAL disables the thread's
        // top-level windows instead.
        MessageBoxW(owner ? WindowOf(owner) : nullptr, Wide(message).c_str(), Wide(title).c_str(),
                    MB_OK | MB_ICONERROR | (owner ? 0 : MB_TASKMODAL));
        closed();
    }
};

} // namespace

} // namespace vcl::win32

namespace vcl::backend {

std::unique_ptr<Toolkit> StartToolkit(std::function<void()> /*endSession*/)
{
    // The end of a Windows session comes to the window itself (WM_ENDSESSION),
    // which closes as «Выход» does.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    return std::make_unique<win32::Toolkit>();
}

} // namespace vcl::backend
