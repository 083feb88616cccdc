#pragma once

// The backend's controls. The layer's classes keep every property; a peer
// mirrors it into the toolkit's widget and reports the user's actions back
// through the callbacks it was made with. The layer has guarded those (an
// error in a handler goes to the error box), so they raise nothing and a
// backend calls them from inside the toolkit's frames as they are.
//
// Lengths are design pixels, 96 to the inch: the backend scales them to the
// screen. Every function is called on the one thread the loop runs on.

#include "vcl/Graphics.h"

#include <functional>
#include <memory>
#include <vector>

class TCanvas; // the backend's own: a surface its painting draws on

namespace vcl::backend {

struct Size {
    int width = 0;
    int height = 0;
};

// The native widget behind one control, made inside its owner's client area
// (or on its own, for a window) and destroyed with the peer, with the widgets
// of the children still inside it.
class Peer {
public:
    virtual ~Peer() = default;

    // Into parent's client area, or out of any.
    virtual void SetParent(Peer* parent) = 0;
    // Relative to the parent's client area; a form's are its outer frame's.
    virtual void SetBounds(int left, int top, int width, int height) = 0;
    virtual void SetFont(const TFont& font) = 0;
    // Shown once its bounds and font are set: the first show may make the widget.
    virtual void Show() = 0;
    // What a screen reader says for the control, and what it adds after.
    virtual void SetAccessibleName(const String& /*name*/) {}
    virtual void SetAccessibleDescription(const String& /*description*/) {}
    // The keyboard focus, as if it came by the Tab key: an edit field selects its whole text.
    virtual void TakeFocus() = 0;
};

class LabelPeer : public Peer {
public:
    virtual void SetText(const String& text) = 0;
    // The size that shows the whole text in the label's font, in one line.
    virtual Size FittingSize() const = 0;
    // Whether the text can be selected with the mouse and copied.
    virtual void SetSelectable(bool /*selectable*/) {}
    // The control the label names, for screen readers; null for none.
    virtual void SetBuddy(Peer* /*control*/) {}
    // Tells screen readers the label's new text, without the focus moving.
    virtual void Announce() {}
};

// A single-line field. Its text is the user's to change; the backend sees to
// three rules of the keyboard and the clipboard:
// - a paste or a drop inserts vcl::PastedLine of the text (Text.h);
// - the keypad's decimal key types FormatSettings().DecimalSeparator
//   (vcl/SysUtils.h: the user's separator where it can be one, else the
//   language's), whichever code the keyboard layout sends for it;
// - Return and Escape in the field press nothing.
class EditPeer : public Peer {
public:
    virtual String Text() const = 0;
    // A text of one line: the layer has kept its first.
    virtual void SetText(const String& text) = 0;
};

// A push button; clicked by the mouse, and by Space, Return or the keypad's
// Enter while it has the focus.
class ButtonPeer : public Peer {
public:
    virtual void SetText(const String& text) = 0;
};

// A box that paints by the callback it was made with, at every paint.
class ImagePeer : public Peer {
public:
    virtual void Invalidate() = 0; // paints again soon, not at once
    // The picture as its file holds it, for a toolkit that can show it itself
    // until the first paint: stretched over the whole box, or at its own size
    // from the top left. An empty mediaType: none.
    virtual void SetPreview(const String& /*mediaType*/, const std::vector<unsigned char>& /*bytes*/,
                            bool /*stretched*/)
    {
    }
};

// A top-level window whose client area scrolls when it is smaller than the
// controls' extent. Tab and Shift+Tab go round the chain of SetTabOrder.
// Closing it, by Close or by the window system, calls the callback it was
// made with, once; the window is then hidden, not destroyed.
class FormPeer : public Peer {
public:
    virtual void SetCaption(const String& caption) = 0;
    virtual void SetColor(TColor color) = 0;
    virtual void SetIcon(const TPixels& icon) = 0;
    // A larger rendering of the icon, for a screen scaled by 1.5 or more;
    // ignored on others.
    virtual void AddLargeIcon(const TPixels& /*icon*/) {}
    virtual void SetExtent(int width, int height) = 0;
    virtual void SetTabOrder(const std::vector<Peer*>& chain) = 0;
    virtual void Close() = 0;
    virtual bool Visible() const = 0;
    virtual int ClientWidth() const = 0;
    virtual int ClientHeight() const = 0;
};

// Each backend's factories stand in one file of its own, Factories.cpp. Owner
// is the peer of the control whose client area the widget goes into.
std::unique_ptr<LabelPeer> CreateLabel(Peer* owner);
std::unique_ptr<EditPeer> CreateEdit(Peer* owner);
std::unique_ptr<ButtonPeer> CreateButton(Peer* owner, std::function<void()> clicked);
std::unique_ptr<ImagePeer> CreateImage(Peer* owner, std::function<void(TCanvas&)> paint);
std::unique_ptr<FormPeer> CreateForm(std::function<void()> closed);

} // namespace vcl::backend
