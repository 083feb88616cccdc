#pragma once

// The null backend: no window system at all. Each peer keeps what it is told,
// in place of a widget; the loop returns at once, as a browser's does; errors
// go to a list. A new backend starts as a copy of this folder: each function
// says in a line what a real backend must do in its place. What the tests
// read and do through it is theirs, in conformance/.
//
// Implemented: every function of the contract in ../src/backend/, and of the
// optional ones the accessible names and descriptions and the large icon.
// Missing, on purpose: painting, input, a screen; so the conformance suite
// (conformance/Driver.cpp) skips every row of the keyboard and the clipboard.

#include "Backend.h"
#include "vcl/Controls.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TCanvas {}; // a real backend: its painter

namespace vcl::null {

// What a peer was last told: the null backend's widget.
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

// The error boxes shown so far, oldest first: the null backend's screen.
struct ShownError {
    String title;
    String message;
};
std::vector<ShownError>& ShownErrors();

// A form's icons as given, and the extent and tab order it was told.
struct FormState {
    std::vector<TPixels> icons;
    int extentWidth = 0;
    int extentHeight = 0;
    std::vector<backend::Peer*> tabOrder;
    bool closed = false;
};

// A real backend: the widget, made inside the owner's client area.
template <class Interface>
class Keeping : public Interface, public StatePeer {
public:
    // A real backend: moves the widget into parent's client area.
    void SetParent(backend::Peer* parent) override { state.parent = parent; }
    // A real backend: places it, in design pixels scaled to the screen.
    void SetBounds(int left, int top, int width, int height) override
    {
        state.left = left;
        state.top = top;
        state.width = width;
        state.height = height;
    }
    // A real backend: the font, and its colour for the text.
    void SetFont(const TFont& font) override { state.font = font; }
    // A real backend: shows the widget, made now if it was put off.
    void Show() override { state.shown = true; }
    // A real backend: what the toolkit tells screen readers.
    void SetAccessibleName(const String& name) override { state.accessibleName = name; }
    void SetAccessibleDescription(const String& description) override { state.accessibleDescription = description; }
    // A real backend: the keyboard focus as by Tab; a field selects its whole text.
    void TakeFocus() override { state.focused = true; }
};

class LabelPeer final : public Keeping<backend::LabelPeer> {
public:
    // A real backend: the widget's text, in one line.
    void SetText(const String& text) override { state.text = text; }
    // A real backend: the text measured in the label's font.
    backend::Size FittingSize() const override
    {
        const int height = state.font.Height < 0 ? -state.font.Height : state.font.Height;
        return {static_cast<int>(state.text.size()) * (height + 1) / 2, height + height / 4};
    }
};

// A real backend: a single-line field that keeps the three rules of
// backend::EditPeer (the paste rule, the keypad's decimal key, Return and
// Escape pressing nothing).
class EditPeer final : public Keeping<backend::EditPeer> {
public:
    // A real backend: the field's text as the user left it.
    String Text() const override { return state.text; }
    void SetText(const String& text) override { state.text = text; }
};

class ButtonPeer final : public Keeping<backend::ButtonPeer> {
public:
    explicit ButtonPeer(std::function<void()> clicked)
        : clicked_(std::move(clicked))
    {
    }
    // A real backend: the button's caption.
    void SetText(const String& text) override { state.text = text; }
    // A real backend: calls clicked_ on the toolkit's click, and on Space,
    // Return and the keypad's Enter while it has the focus.
    void Click() { clicked_(); }

private:
    std::function<void()> clicked_;
};

class ImagePeer final : public Keeping<backend::ImagePeer> {
public:
    explicit ImagePeer(std::function<void(TCanvas&)> paint)
        : paint_(std::move(paint))
    {
    }
    // A real backend: a paint soon, which calls paint_. Here none comes.
    void Invalidate() override {}

private:
    std::function<void(TCanvas&)> paint_;
};

class FormPeer final : public Keeping<backend::FormPeer> {
public:
    explicit FormPeer(std::function<void()> closed)
        : closed_(std::move(closed))
    {
    }
    // A real backend: shows the window, which can be closed once more.
    void Show() override
    {
        state.shown = true;
        form.closed = false;
    }
    // A real backend: the title bar's text, the background, the icons.
    void SetCaption(const String& caption) override { state.text = caption; }
    void SetColor(TColor /*color*/) override {}
    void SetIcon(const TPixels& icon) override { form.icons.push_back(copyOf(icon)); }
    void AddLargeIcon(const TPixels& icon) override { form.icons.push_back(copyOf(icon)); }
    // A real backend: what the client area scrolls over once it is smaller.
    void SetExtent(int width, int height) override
    {
        form.extentWidth = width;
        form.extentHeight = height;
    }
    // A real backend: Tab and Shift+Tab go round chain, in its order.
    void SetTabOrder(const std::vector<backend::Peer*>& chain) override { form.tabOrder = chain; }
    // A real backend: hides the window, then calls closed_, once.
    void Close() override
    {
        if (form.closed)
            return;
        form.closed = true;
        state.shown = false;
        closed_();
    }
    // A real backend: the window's, from the toolkit.
    bool Visible() const override { return state.shown; }
    int ClientWidth() const override { return state.width; }
    int ClientHeight() const override { return state.height; }

    FormState form;

private:
    static TPixels copyOf(const TPixels& pixels)
    {
        TPixels copy{pixels.Width, pixels.Height, pixels.Stride, pixels.Indexed, pixels.HasAlpha, nullptr,
                     pixels.Palette};
        const std::size_t size = pixels.Stride * static_cast<std::size_t>(pixels.Height);
        copy.Pixels = std::make_unique<unsigned char[]>(size);
        std::copy_n(pixels.Pixels.get(), size, copy.Pixels.get());
        return copy;
    }

    std::function<void()> closed_;
};

} // namespace vcl::null
