/*
 * Shows a picture in a child window of its own class, drawn by a callback. A WM_PAINT goes through
 * ChildPeer's procedure to imageProcedure, which finds the peer by its window and has it paint.
 */
#include "Win32Peers.h"

#include <functional>
#include <utility>

namespace vcl::win32 {

namespace {

LRESULT CALLBACK imageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

const wchar_t* imageClass()
{
    // The static registers the class once, at the first image whose kind is asked.
    static const wchar_t* name = RegisterWindowClass(L"BranchingImage", imageProcedure);
    return name;
}

class ImagePeer final : public ChildPeer<backend::ImagePeer> {
public:
    ImagePeer(WindowHolder* owner, std::function<void(TCanvas&)> paint)
        : ChildPeer(owner)
        , paint_(std::move(paint))
    {
    }

    void Invalidate() override
    {
        // Without a window there is nothing to redraw, since its first show paints it.
        if (window_)
            InvalidateRect(window_, nullptr, FALSE);
    }

    void Paint()
    {
        PAINTSTRUCT paint{};
        // BeginPaint also validates the update region; without it WM_PAINT would keep coming.
        HDC dc = BeginPaint(window_, &paint);
        TCanvas canvas(dc);
        paint_(canvas);
        EndPaint(window_, &paint);
    }

private:
    Kind kind() const override { return {imageClass(), 0}; }

    std::function<void(TCanvas&)> paint_;
};

LRESULT CALLBACK imageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        if (auto* image = dynamic_cast<ImagePeer*>(HolderOf(window))) {
            image->Paint();
            return 0;
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

std::unique_ptr<backend::ImagePeer> NewImage(WindowHolder* owner, std::function<void(TCanvas&)> paint)
{
    return std::make_unique<ImagePeer>(owner, std::move(paint));
}

} // namespace vcl::win32
