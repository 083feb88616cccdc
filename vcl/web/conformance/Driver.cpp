// The conformance suite's driver for the web backend. The suite runs in the
// page; for input it asks the browser's automation (tests/web/
// conformance_test.mjs), which types, pastes and clicks as a person would,
// and waits for it (Asyncify): the page's events run meanwhile. What is
// shown is read from the DOM.
#include "conformance/Driver.h"

#include "WebPeers.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <string>

namespace {

// The element of a peer, or where closeBox is 1 its window's close box,
// marked for the automation to find; -1: the element with the focus.
EM_JS(void, conformance_mark, (int element, int closeBox), {
    document.querySelectorAll('[data-conformance-target]').forEach(function (marked) {
        marked.removeAttribute('data-conformance-target');
    });
    var target = element < 0 ? document.activeElement : VclDom.elements[element];
    if (target && closeBox === 1)
        target = target.querySelector('.vcl-close');
    if (target)
        target.setAttribute('data-conformance-target', '');
});

EM_ASYNC_JS(int, conformance_ask, (const char* action, const char* argument), {
    return await Module['vclConformanceAsk'](UTF8ToString(action), UTF8ToString(argument));
});

// What the page shows of an element, as UTF-8 the caller frees: for kind 0
// its text, 1 its selected text, 2 the size of its text, 3 how far its
// window's client area scrolls, "width height"; null where it has none.
EM_JS(char*, conformance_read, (int element, int kind), {
    var target = VclDom.elements[element];
    if (!target)
        return 0;
    var value = null;
    if (kind === 0) {
        if (target.classList.contains('vcl-form'))
            value = target.querySelector('.vcl-caption').textContent;
        else
            value = target.tagName === 'INPUT' ? target.value : target.textContent;
    } else if (kind === 1) {
        if (target.tagName === 'INPUT')
            value = target.value.substring(target.selectionStart, target.selectionEnd);
    } else if (kind === 2) {
        var range = document.createRange();
        range.selectNodeContents(target);
        var box = range.getBoundingClientRect();
        value = Math.ceil(box.width) + ' ' + Math.ceil(box.height);
    } else {
        var client = target.querySelector('.vcl-client');
        if (client)
            value = client.scrollWidth + ' ' + client.scrollHeight;
    }
    return value === null ? 0 : VclConformance.text(value);
});

// The element with the focus, or 0 for one that is no peer's.
EM_JS(int, conformance_focused, (), {
    var index = VclDom.elements.indexOf(document.activeElement);
    return index < 0 ? 0 : index;
});

// The open error box: "title\nmessage\nmodal" (modal 1, 0, or ? where the
// browser cannot tell), its OK button marked; null for none.
EM_JS(char*, conformance_error_box, (), {
    var box = document.querySelector('dialog.vcl-error[open]');
    if (!box)
        return 0;
    var modal = '?';
    try {
        modal = box.matches(':modal') ? '1' : '0';
    } catch (unsupported) {
    }
    document.querySelectorAll('[data-conformance-target]').forEach(function (marked) {
        marked.removeAttribute('data-conformance-target');
    });
    box.querySelector('.vcl-button').setAttribute('data-conformance-target', '');
    return VclConformance.text(box.querySelector('.vcl-title').textContent + '\n' +
                               box.querySelector('.vcl-message').textContent + '\n' + modal);
});

std::optional<String> taken(char* text)
{
    if (!text)
        return {};
    String value(text);
    std::free(text);
    return value;
}

std::optional<conformance::Size> sizeOf(char* text)
{
    const std::optional<String> value = taken(text);
    if (!value)
        return {};
    const std::size_t blank = value->find(' ');
    return conformance::Size{std::atoi(value->c_str()), std::atoi(value->c_str() + blank + 1)};
}

int elementOf(const TControl& control)
{
    return vcl::web::ElementOf(&control.Peer());
}

} // namespace

namespace conformance {

namespace {

class WebDriver final : public Driver {
public:
    // Time for the page's events, a frame and its paints.
    void Settle() override
    {
        for (int i = 0; i < 3; ++i)
            emscripten_sleep(16);
    }

    bool WaitUntilActive(const TCustomForm& /*form*/) override { return true; }

    bool Press(Keystroke key) override
    {
        static constexpr const char* names[] = {"Tab",   "Shift+Tab", "Enter",  "NumpadEnter", "Space",
                                                "Escape", "Home",     "ArrowRight", "Delete", "Digit1",
                                                "Digit5", "Period",   "Comma",  "NumpadDecimal"};
        return conformance_ask("press", names[static_cast<int>(key)]) != 0;
    }

    bool Type(const String& text) override { return conformance_ask("type", text.c_str()) != 0; }

    bool Paste(const String& text) override
    {
        conformance_mark(-1, 0);
        return conformance_ask("paste", text.c_str()) != 0;
    }

    bool Click(const TControl& control) override
    {
        conformance_mark(elementOf(control), 0);
        return conformance_ask("click", "") != 0;
    }

    bool CloseByWindowSystem(const TCustomForm& form) override
    {
        conformance_mark(elementOf(form), 1);
        return conformance_ask("click", "") != 0;
    }

    std::optional<String> TextOf(const TControl& control) override { return taken(conformance_read(elementOf(control), 0)); }

    std::optional<String> SelectedText(const TControl& edit) override
    {
        return taken(conformance_read(elementOf(edit), 1));
    }

    std::optional<const TControl*> Focused(const TCustomForm& form) override
    {
        const int focused = conformance_focused();
        for (int i = 0; i < form.ComponentCount(); ++i)
            if (const auto* control = dynamic_cast<const TControl*>(form.Components(i));
                control && focused != 0 && elementOf(*control) == focused)
                return control;
        return nullptr;
    }

    std::optional<Size> TextExtent(const TControl& control) override { return sizeOf(conformance_read(elementOf(control), 2)); }

    std::optional<Size> ScrollableSize(const TCustomForm& form) override
    {
        return sizeOf(conformance_read(elementOf(form), 3));
    }

    // The page's box does not block: each open one is read, then answered
    // by a click on its OK button.
    std::optional<std::vector<ErrorBox>> TakeErrorBoxes() override
    {
        Settle();
        std::vector<ErrorBox> boxes;
        while (const std::optional<String> box = taken(conformance_error_box())) {
            const std::size_t first = box->find('\n');
            const std::size_t second = box->rfind('\n');
            const String modal = box->substr(second + 1);
            boxes.push_back({box->substr(0, first), box->substr(first + 1, second - first - 1),
                             modal == "?" ? std::nullopt : std::optional<bool>(modal == "1")});
            if (!conformance_ask("click", ""))
                break;
            Settle();
        }
        return boxes;
    }
};

} // namespace

std::unique_ptr<Driver> MakeDriver()
{
    return std::make_unique<WebDriver>();
}

} // namespace conformance
