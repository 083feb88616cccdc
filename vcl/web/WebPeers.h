#pragma once

// The web backend: the browser's own elements behind the peers, placed in CSS
// pixels, which are design pixels at zoom 1; the page (dom.js) does the DOM
// work, and its events come back to the handlers given to Listen, guarded.
//
// Implemented: every function of the contract, with a loop that cannot
// block and an error box that does not; of the optional ones the accessible
// names and descriptions (ARIA), selectable labels, Announce (a live
// region), SetPreview (the picture's own file until the first paint).
// Missing: SetBuddy (a field is named by its own accessible name), the large
// icon (a page has one favicon), endSession (a page has no session to end).

#include "Backend.h"
#include "Dom.h"

#include <functional>
#include <memory>
#include <vector>

// A picture's canvas, at the moment of its paint.
class TCanvas {
public:
    explicit TCanvas(int Element)
        : element(Element)
    {
    }
    const int element;
};

namespace vcl::web {

// The handler of the page's events for one element, until it is forgotten.
void Listen(int element, std::function<void(int event)> handler);
void Forget(int element);

// A text of the page, given back through a buffer.
template <class Reader>
String ReadText(Reader read)
{
    String text(64, '\0');
    const int length = read(text.data(), static_cast<int>(text.size()));
    if (length >= static_cast<int>(text.size())) {
        text.assign(static_cast<std::size_t>(length) + 1, '\0');
        read(text.data(), static_cast<int>(text.size()));
    }
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// The CSS font that stands for a font of the design.
String CssFont(const TFont& font);

// Pixels as the page's ImageData wants them: RGBA, rows packed.
std::vector<unsigned char> Rgba(const TPixels& pixels);

// The element behind a peer of this backend; 0 for another's.
int ElementOf(backend::Peer* peer);

// Every peer of this backend is one.
class Element {
public:
    virtual int Id() const = 0;

protected:
    ~Element() = default;
};

// What every element's peer does alike.
template <class Interface>
class ElementPeer : public Interface, public Element {
public:
    explicit ElementPeer(int kind)
        : element_(vcl_dom_create(kind))
    {
    }
    ~ElementPeer() override
    {
        Forget(element_);
        vcl_dom_destroy(element_);
    }
    ElementPeer(const ElementPeer&) = delete;
    ElementPeer& operator=(const ElementPeer&) = delete;

    int Id() const override { return element_; }

    void SetParent(backend::Peer* parent) override { vcl_dom_set_parent(element_, ElementOf(parent)); }
    void SetBounds(int left, int top, int width, int height) override
    {
        vcl_dom_set_bounds(element_, left, top, width, height);
    }
    void SetFont(const TFont& font) override { vcl_dom_set_font(element_, CssFont(font).c_str()); }
    void Show() override { vcl_dom_show(element_); }
    void SetAccessibleName(const String& name) override { vcl_dom_set_attribute(element_, "aria-label", name.c_str()); }
    void SetAccessibleDescription(const String& description) override
    {
        vcl_dom_set_attribute(element_, "aria-description", description.c_str());
    }
    void TakeFocus() override { vcl_dom_focus(element_); }

protected:
    const int element_;
};

std::unique_ptr<backend::LabelPeer> NewLabel();
std::unique_ptr<backend::EditPeer> NewEdit();
std::unique_ptr<backend::ButtonPeer> NewButton(std::function<void()> clicked);
std::unique_ptr<backend::ImagePeer> NewImage(std::function<void(TCanvas&)> paint);
std::unique_ptr<backend::FormPeer> NewForm(std::function<void()> closed);

} // namespace vcl::web
