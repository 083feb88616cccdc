#include "Clipboard.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace vcl::qt {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// An owner that says nothing for as long as Qt waits on one has stopped; and
// a whole transfer takes well under a second locally, even of megabytes.
constexpr milliseconds silence{5000};
constexpr milliseconds whole{10000};
// How often, while it is silent, the owner is looked for.
constexpr milliseconds ownerCheck{250};

struct Free {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, Free>;

Pasted qtText(QClipboard::Mode mode)
{
    const QString text = QGuiApplication::clipboard()->text(mode);
    return text.isEmpty() ? Pasted{} : Pasted{Pasted::Text, text};
}

// One transfer by ICCCM's rules, on a connection of its own, so that the
// events it waits for are its own and Qt's loop sees none of them.
class SelectionTransfer {
public:
    SelectionTransfer(xcb_connection_t* connection, xcb_atom_t selection,
                      const std::function<bool(std::size_t)>& fits)
        : c_(connection)
        , selection_(selection)
        , fits_(fits)
    {
        const auto utf8 = xcb_intern_atom(c_, 0, 11, "UTF8_STRING");
        const auto incr = xcb_intern_atom(c_, 0, 4, "INCR");
        const auto property = xcb_intern_atom(c_, 0, 15, "VCL_PASTED_TEXT");
        const auto owner = xcb_get_selection_owner(c_, selection_);
        utf8_ = atom(utf8);
        incr_ = atom(incr);
        property_ = atom(property);
        Reply<xcb_get_selection_owner_reply_t> ownerReply(xcb_get_selection_owner_reply(c_, owner, nullptr));
        owner_ = ownerReply ? ownerReply->owner : xcb_window_t{XCB_WINDOW_NONE};

        window_ = xcb_generate_id(c_);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    }

    Pasted Run()
    {
        if (owner_ == XCB_WINDOW_NONE || utf8_ == XCB_ATOM_NONE || incr_ == XCB_ATOM_NONE || property_ == XCB_ATOM_NONE)
            return {};
        Pasted pasted = read(utf8_);
        if (pasted.outcome == Pasted::Nothing && !gone_)
            pasted = read(XCB_ATOM_STRING); // an owner of Latin-1 only
        return pasted;
    }

private:
    enum class Wait { Event, Silent, Gone };

    xcb_atom_t atom(xcb_intern_atom_cookie_t cookie)
    {
        Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c_, cookie, nullptr));
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    Pasted read(xcb_atom_t target)
    {
        const bool utf8 = target == utf8_;
        std::string bytes;
        fitsUpTo_ = 0;
        started_ = progress_ = Clock::now();
        xcb_convert_selection(c_, window_, selection_, target, property_, XCB_CURRENT_TIME);
        xcb_flush(c_);
        const Wait answer = wait([this](const xcb_generic_event_t* event) {
            const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event);
            return (event->response_type & 0x7f) == XCB_SELECTION_NOTIFY && notify->requestor == window_;
        });
        if (answer == Wait::Gone)
            return {};
        if (answer == Wait::Silent)
            return {Pasted::Unfinished, {}};
        if (refused_)
            return {};

        xcb_atom_t type = XCB_ATOM_NONE;
        std::uint32_t announced = 0;
        if (!take(bytes, utf8, &type, &announced))
            return {Pasted::TooLong, {}};
        if (type == incr_) {
            // The owner sends the text in parts, each once the last is taken;
            // an empty part ends it. It has said at least how long it is.
            if (!fits_(announced / (utf8 ? 4 : 1)))
                return {Pasted::TooLong, {}};
            bytes.clear();
            for (;;) {
                const Wait part = wait([this](const xcb_generic_event_t* event) {
                    const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
                    return (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && change->window == window_ &&
                           change->atom == property_ && change->state == XCB_PROPERTY_NEW_VALUE;
                });
                if (part != Wait::Event)
                    return {Pasted::Unfinished, {}};
                const std::size_t before = bytes.size();
                if (!take(bytes, utf8, nullptr, nullptr))
                    return {Pasted::TooLong, {}};
                if (bytes.size() == before)
                    break;
            }
        }
        QString text = utf8 ? QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()))
                            : QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
        if (text.isEmpty())
            return {};
        return {Pasted::Text, std::move(text)};
    }

    // Takes the property's value, deleting it, onto bytes: once its size is
    // known, and only if bytes would still fit. Of INCR, the length it
    // announces.
    bool take(std::string& bytes, bool utf8, xcb_atom_t* type, std::uint32_t* announced)
    {
        Reply<xcb_get_property_reply_t> size(
            xcb_get_property_reply(c_, xcb_get_property(c_, 0, window_, property_, XCB_GET_PROPERTY_TYPE_ANY, 0, 0), nullptr));
        const std::size_t length = size ? size->bytes_after : 0;
        const std::size_t total = bytes.size() + length;
        // Asked again each time the text has doubled: the question costs a
        // system call, and the bytes held meanwhile are a small part of what
        // the answer allowed for.
        if (total > fitsUpTo_) {
            // A text of so many bytes has at least this many characters.
            if (!fits_((total + (utf8 ? 3 : 0)) / (utf8 ? 4 : 1))) {
                xcb_delete_property(c_, window_, property_);
                xcb_flush(c_);
                return false;
            }
            fitsUpTo_ = 2 * total;
        }
        const auto words = static_cast<std::uint32_t>(std::min<std::size_t>((length + 3) / 4, 0x1fffffff));
        Reply<xcb_get_property_reply_t> value(
            xcb_get_property_reply(c_, xcb_get_property(c_, 1, window_, property_, XCB_GET_PROPERTY_TYPE_ANY, 0, words), nullptr));
        if (!value)
            return true;
        if (type)
            *type = value->type;
        if (announced && value->type == incr_ && value->format == 32 && xcb_get_property_value_length(value.get()) >= 4)
            std::memcpy(announced, xcb_get_property_value(value.get()), 4);
        if (value->format == 8 && value->type != incr_)
            bytes.append(static_cast<const char*>(xcb_get_property_value(value.get())),
                         static_cast<std::size_t>(xcb_get_property_value_length(value.get())));
        return true;
    }

    // Waits for the first event that wanted says is the one, bounded by the
    // owner's silence and by the transfer's whole time, and cut short when
    // the owner goes.
    template <class Wanted>
    Wait wait(const Wanted& wanted)
    {
        const int fd = xcb_get_file_descriptor(c_);
        for (;;) {
            while (Reply<xcb_generic_event_t> event{xcb_poll_for_event(c_)}) {
                if (!wanted(event.get()))
                    continue;
                progress_ = Clock::now();
                if ((event->response_type & 0x7f) == XCB_SELECTION_NOTIFY)
                    refused_ = reinterpret_cast<const xcb_selection_notify_event_t*>(event.get())->property ==
                               XCB_ATOM_NONE;
                return Wait::Event;
            }
            if (xcb_connection_has_error(c_))
                return Wait::Gone;
            const auto now = Clock::now();
            const auto end = std::min(progress_ + silence, started_ + whole);
            if (now >= end)
                return Wait::Silent;
            const auto slice = std::min(std::chrono::duration_cast<milliseconds>(end - now) + milliseconds(1), ownerCheck);
            pollfd readable{fd, POLLIN, 0};
            if (poll(&readable, 1, static_cast<int>(slice.count())) == 0 && ownerGone())
                return Wait::Gone;
        }
    }

    bool ownerGone()
    {
        Reply<xcb_get_selection_owner_reply_t> reply(
            xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, selection_), nullptr));
        gone_ = !reply || reply->owner != owner_;
        return gone_;
    }

    xcb_connection_t* c_;
    xcb_atom_t selection_;
    const std::function<bool(std::size_t)>& fits_;
    xcb_atom_t utf8_ = XCB_ATOM_NONE;
    xcb_atom_t incr_ = XCB_ATOM_NONE;
    xcb_atom_t property_ = XCB_ATOM_NONE;
    xcb_window_t owner_ = XCB_WINDOW_NONE;
    xcb_window_t window_ = XCB_WINDOW_NONE;
    Clock::time_point started_;
    Clock::time_point progress_;
    std::size_t fitsUpTo_ = 0;
    bool refused_ = false;
    bool gone_ = false;
};

} // namespace

Pasted PasteText(QClipboard::Mode mode, const std::function<bool(std::size_t)>& fits)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const bool own = mode == QClipboard::Selection ? clipboard->ownsSelection() : clipboard->ownsClipboard();
    // The program's own text is at hand; and Qt's loop, which would serve it
    // to another connection, is waiting on this one.
    if (own || QGuiApplication::platformName() != QLatin1String("xcb"))
        return qtText(mode);
    struct Disconnect {
        void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
    };
    std::unique_ptr<xcb_connection_t, Disconnect> connection(xcb_connect(qgetenv("DISPLAY").constData(), nullptr));
    if (xcb_connection_has_error(connection.get()))
        return qtText(mode); // the server takes no more clients: Qt's own connection still serves
    try {
        xcb_atom_t selection = XCB_ATOM_PRIMARY;
        if (mode == QClipboard::Clipboard) {
            Reply<xcb_intern_atom_reply_t> reply(
                xcb_intern_atom_reply(connection.get(), xcb_intern_atom(connection.get(), 0, 9, "CLIPBOARD"), nullptr));
            selection = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        }
        return SelectionTransfer(connection.get(), selection, fits).Run();
    } catch (const std::bad_alloc&) { // the bytes or the text they make; a paste must not end the program
        return {Pasted::TooLong, {}};
    }
}

} // namespace vcl::qt
