// An owner of the X clipboard that misbehaves as hostile or broken programs
// do, for the paste rows of faults.sh. Prints "ready" once it owns the
// clipboard, then serves every request for text by an INCR transfer (the
// protocol for long texts, in parts), in one of these ways:
//   huge      announces 3 GiB and sends it, 256 KiB a part
//   endless   announces nothing and never ends
//   trickle   one byte a second, never ending
//   stalled   announces a transfer and sends nothing
//   dies      sends one part, then exits
//   refuses   answers that it has no text
//   clipboard_owner MODE
#include <xcb/xcb.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

xcb_connection_t* c;

xcb_atom_t atom(const char* name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : XCB_ATOM_NONE;
}

void notify(const xcb_selection_request_event_t& request, xcb_atom_t property)
{
    xcb_selection_notify_event_t event{};
    event.response_type = XCB_SELECTION_NOTIFY;
    event.time = request.time;
    event.requestor = request.requestor;
    event.selection = request.selection;
    event.target = request.target;
    event.property = property;
    xcb_send_event(c, 0, request.requestor, 0, reinterpret_cast<const char*>(&event));
}

// A transfer under way: the requestor's window, its property and target.
struct Transfer {
    xcb_window_t window;
    xcb_atom_t property;
    xcb_atom_t target;
    std::uint64_t sent = 0;
};

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode != "huge" && mode != "endless" && mode != "trickle" && mode != "stalled" && mode != "dies" &&
        mode != "refuses") {
        std::fprintf(stderr, "usage: clipboard_owner huge|endless|trickle|stalled|dies|refuses\n");
        return 2;
    }
    c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t clipboard = atom("CLIPBOARD");
    const xcb_atom_t targets = atom("TARGETS");
    const xcb_atom_t utf8 = atom("UTF8_STRING");
    const xcb_atom_t incr = atom("INCR");
    xcb_set_selection_owner(c, window, clipboard, XCB_CURRENT_TIME);
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboard), nullptr), &std::free);
    if (!owner || owner->owner != window)
        return 1;
    std::puts("ready");
    std::fflush(stdout);

    constexpr std::uint32_t part = 256 * 1024;
    constexpr std::uint64_t hugeSize = std::uint64_t{3} << 30;
    const std::vector<char> digits(part, '1');
    std::vector<Transfer> transfers;
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        const int type = event->response_type & 0x7f;
        if (type == XCB_SELECTION_CLEAR)
            return 0;
        if (type == XCB_SELECTION_REQUEST) {
            const auto& request = *reinterpret_cast<xcb_selection_request_event_t*>(event);
            const xcb_atom_t property = request.property ? request.property : request.target;
            if (request.target == targets) {
                const xcb_atom_t offered[] = {targets, utf8, XCB_ATOM_STRING};
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32, 3, offered);
                notify(request, property);
            } else if (mode == "refuses" || (request.target != utf8 && request.target != XCB_ATOM_STRING)) {
                notify(request, XCB_ATOM_NONE);
            } else {
                // The part that follows goes once the requestor deletes this.
                const std::uint32_t announced = mode == "huge" ? 0xC0000000u : 0;
                const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
                xcb_change_window_attributes(c, request.requestor, XCB_CW_EVENT_MASK, &events);
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, incr, 32, 1, &announced);
                notify(request, property);
                transfers.push_back({request.requestor, property, request.target});
            }
        } else if (type == XCB_PROPERTY_NOTIFY) {
            const auto& change = *reinterpret_cast<xcb_property_notify_event_t*>(event);
            for (Transfer& transfer : transfers) {
                if (change.window != transfer.window || change.atom != transfer.property ||
                    change.state != XCB_PROPERTY_DELETE)
                    continue;
                if (mode == "stalled")
                    break;
                if (mode == "dies" && transfer.sent > 0)
                    return 0;
                if (mode == "trickle")
                    sleep(1);
                std::uint32_t length = mode == "trickle" ? 1 : part;
                if (mode == "huge")
                    length = static_cast<std::uint32_t>(std::min<std::uint64_t>(part, hugeSize - transfer.sent));
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, transfer.window, transfer.property, transfer.target, 8,
                                    length, digits.data());
                transfer.sent += length;
            }
        }
        std::free(event);
        xcb_flush(c);
    }
    return 0;
}
