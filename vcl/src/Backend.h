#pragma once

// Private to the layer: what its classes need of a toolkit. Exactly one backend
// is built into a program (vcl/qt/ on Linux); the classes keep the state, and a
// backend's peers mirror it into native widgets and report the user's actions
// back through the callbacks they were made with.

#include "vcl/Graphics.h"
#include "vcl/Jpeg.h"
#include "vcl/SysUtils.h"

#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace vcl::backend {

struct Size {
    int width = 0;
    int height = 0;
};

// The native widget behind one control, made inside its owner's client area
// (or on its own, for a window) and destroyed with the peer.
class Peer {
public:
    virtual ~Peer() = default;

    // Into parent's client area, or out of any.
    virtual void SetParent(Peer* parent) = 0;
    virtual void SetBounds(int left, int top, int width, int height) = 0;
    virtual void SetFont(const TFont& font) = 0;
    virtual void Show() = 0;
    virtual void SetAccessibleName(const String& name) = 0;
    virtual void SetAccessibleDescription(const String& description) = 0;
    // The keyboard focus, as if it came by the Tab key.
    virtual void TakeFocus() = 0;
};

class LabelPeer : public Peer {
public:
    virtual void SetText(const String& text) = 0;
    // The size that shows the whole text in the label's font.
    virtual Size FittingSize() const = 0;
    virtual void SetSelectable(bool selectable) = 0;
    // The control the label names, for screen readers; null for none.
    virtual void SetBuddy(Peer* control) = 0;
    // Tells screen readers the label's new text, without the focus moving.
    virtual void Announce() = 0;
};

class EditPeer : public Peer {
public:
    virtual String Text() const = 0;
    virtual void SetText(const String& text) = 0;
};

class ButtonPeer : public Peer {
public:
    virtual void SetText(const String& text) = 0;
};

class ImagePeer : public Peer {
public:
    virtual void Invalidate() = 0; // paints again soon
};

// A top-level window whose client area scrolls when it is smaller than the
// controls' extent. Its bounds are the outer frame's.
class FormPeer : public Peer {
public:
    virtual void SetCaption(const String& caption) = 0;
    virtual void SetColor(TColor color) = 0;
    // The lines of an XPM image, checked for size and count.
    virtual void SetIcon(const std::vector<String>& xpm) = 0;
    // A larger rendering of the icon, for a screen scaled by 1.5 or more;
    // ignored on others.
    virtual void AddLargeIcon(const std::vector<String>& xpm) = 0;
    virtual void SetExtent(int width, int height) = 0;
    virtual void SetTabOrder(const std::vector<Peer*>& chain) = 0;
    virtual void Close() = 0;
    virtual bool Visible() const = 0;
    virtual int ClientWidth() const = 0;
    virtual int ClientHeight() const = 0;
};

// Owner is the peer of the control whose client area the widget goes into.
std::unique_ptr<LabelPeer> CreateLabel(Peer* owner);
std::unique_ptr<EditPeer> CreateEdit(Peer* owner);
std::unique_ptr<ButtonPeer> CreateButton(Peer* owner, std::function<void()> clicked);
std::unique_ptr<ImagePeer> CreateImage(Peer* owner, std::function<void(TCanvas&)> paint);
std::unique_ptr<FormPeer> CreateForm(std::function<void()> closed);

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct Screen {
    Rect desktop;
    Rect workArea; // less the panels and docks
};
Screen PrimaryScreen();

// Draws the bitmap scaled to fill rect, smoothly.
void StretchDraw(TCanvas& canvas, const TRect& rect, const TJPEGImage::Bitmap& bitmap);

// The toolkit's application and its message loop.
class Toolkit {
public:
    virtual ~Toolkit() = default;
    // Runs the loop until Quit.
    virtual void Run() = 0;
    virtual void Quit() = 0;
    // The error box, owned by the window if there is one shown; where no
    // window can be shown, a line on the terminal instead.
    virtual void ShowError(const String& title, const String& message, FormPeer* owner) = 0;
};

// Brings the toolkit up, or takes the one running. A signal that ends the
// session calls endSession on the loop, after closing any modal box; an error
// that an event handler raises goes to showError. Raises, the toolkit up, when
// the screen cannot show the program's windows: errors then go to the terminal.
std::unique_ptr<Toolkit> StartToolkit(std::function<void()> endSession,
                                      std::function<void(const Exception&)> showError);

// Hands an error that escaped an event handler to the showError of StartToolkit.
void ShowUnhandled(const Exception& error);

// For the window system to find the program's name and icon.
void SetDesktopFileName(const String& name);

// The name the program was started by, without its folder or extension.
String ProgramName();

// Writes "program: message" on the terminal: the error display when no window
// can be shown.
void ReportToTerminal(const String& message);

// The user's decimal separator, from the regional settings.
String DecimalSeparator();

// Whether a character is of a Unicode category that does not show as itself
// in a sentence: controls, invisible formatting, line, paragraph and space
// separators (the plain space among them), unassigned and private-use code points.
bool IsHiddenCharacter(char32_t c);

// The value of a decimal digit of any script (Arabic-Indic, Persian,
// Devanagari, …), or -1 for a character that is none.
int DecimalDigitValue(char32_t c);

// A number in the C notation (digits, '.', 'e'), as the C library reads it
// into a long double; overflow says the number is beyond its range.
long double ReadCNumber(const String& text, bool* overflow);

// The bit depth of the primary screen; 24 where there is none.
int ScreenDepth();

} // namespace vcl::backend

namespace vcl {

// Runs an event handler; whatever it raises is shown here, so that no
// exception unwinds through the toolkit's event dispatch.
template <class Handler>
void guarded(Handler&& handler) noexcept
{
    try {
        try {
            handler();
        } catch (const Exception& exception) {
            backend::ShowUnhandled(exception);
        } catch (const std::exception& exception) {
            backend::ShowUnhandled(Exception(exception.what()));
        } catch (...) {
            backend::ShowUnhandled(Exception(""));
        }
    } catch (...) {
        // Showing the box failed as well (out of memory): nothing more can be said.
    }
}

} // namespace vcl
