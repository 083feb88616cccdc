// The conformance suite's driver for the Win32 backend, in-process (under
// Wine on Linux): keys posted to the focused control and the queue run as
// the program's loop runs it, through IsDialogMessage; the error box, which
// runs a loop of its own, answered from a second thread as soon as it shows.
#include "conformance/Driver.h"

#include "Win32Peers.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

namespace conformance {

namespace {

using vcl::win32::Narrow;
using vcl::win32::Wide;
using vcl::win32::WindowOf;

// The buffer has one place more than the length, for the terminating null, and the string is cut
// to the count GetWindowTextW really copied: the text may have become shorter between the two
// calls.
String textOf(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int read = GetWindowTextW(window, text.data(), length + 1);
    return Narrow(text.c_str(), static_cast<std::size_t>(read));
}

// Back from screen pixels to the 96 dots to the inch of the design: at 144 dots, 150 pixels give
// 150 * 96 / 144 = 100. MulDiv rounds to the nearest.
int designPixels(int screenPixels)
{
    return MulDiv(screenPixels, 96, vcl::win32::Dpi());
}

// Two threads share this object. The one that owns the forms calls the public methods, as GetFocus
// and the keyboard state belong to the calling thread; the watcher only collects and answers
// boxes. They meet in boxes_, under mutex_, and in stop_.
class Win32Driver final : public Driver {
public:
    Win32Driver()
        : process_(GetCurrentProcessId())
        , watcher_([this] { watch(); })
    {
    }

    ~Win32Driver() override
    {
        // The watcher uses the members, so it must have ended before they go.
        stop_ = true;
        watcher_.join();
    }

    void Settle() override
    {
        // Handling one message may post others, or need the watcher's answer: hence several
        // rounds, with a pause after each.
        for (int round = 0; round < 3; ++round) {
            vcl::win32::RunQueue();
            Sleep(10);
        }
    }

    bool WaitUntilActive(const TCustomForm& form) override
    {
        HWND window = WindowOf(form);
        SetForegroundWindow(window);
        // At most 100 rounds of Settle, so some three seconds or a little more, and none when the
        // window is already in front.
        for (int i = 0; i < 100 && GetForegroundWindow() != window; ++i)
            Settle();
        return GetForegroundWindow() == window;
    }

    bool Press(Keystroke key) override
    {
        struct Code {
            WORD key;
            bool extended;
            BYTE held; // a modifier held down meanwhile, or 0
        };
        // Indexed by the value of Keystroke, so the rows must keep the order of its enumerators.
        // Return stands twice: the extended one is Enter on the numeric keypad.
        static constexpr Code codes[] = {
            {VK_TAB, false, 0},    {VK_TAB, false, VK_SHIFT}, {VK_RETURN, false, 0},       {VK_RETURN, true, 0},
            {VK_SPACE, false, 0},  {VK_ESCAPE, false, 0},     {VK_HOME, true, 0},          {VK_RIGHT, true, 0},
            {VK_DELETE, true, 0},  {'1', false, 0},           {'5', false, 0},             {VK_OEM_PERIOD, false, 0},
            {VK_OEM_COMMA, false, 0}, {VK_DECIMAL, false, 0},
        };
        const Code& code = codes[static_cast<int>(key)];
        return post(code.key, code.extended, code.held);
    }

    bool Paste(const String& text) override
    {
        HWND focus = GetFocus();
        if (!focus || !OpenClipboard(focus))
            return false;
        // Emptying comes first even for an empty text: Ctrl+V then finds nothing to paste, rather
        // than what was copied before.
        EmptyClipboard();
        if (!text.empty()) {
            const std::wstring copied = Wide(text);
            // With the terminating null, which CF_UNICODETEXT requires: "abc" takes 4 * 2 = 8
            // bytes.
            const std::size_t bytes = (copied.size() + 1) * sizeof(wchar_t);
            HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, bytes);
            std::memcpy(GlobalLock(data), copied.c_str(), bytes);
            GlobalUnlock(data);
            // From here the clipboard owns the memory; it must not be freed here.
            SetClipboardData(CF_UNICODETEXT, data);
        }
        // Closed before the key is posted, as the control has to open the clipboard itself to
        // paste.
        CloseClipboard();
        return post('V', false, VK_CONTROL);
    }

    bool Click(const TControl& control) override
    {
        HWND window = WindowOf(control);
        RECT client{};
        GetClientRect(window, &client);
        const LPARAM middle = MAKELPARAM(client.right / 2, client.bottom / 2);
        PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, middle);
        PostMessageW(window, WM_LBUTTONUP, 0, middle);
        return true; // the suite settles after every action
    }

    bool CloseByWindowSystem(const TCustomForm& form) override
    {
        PostMessageW(WindowOf(form), WM_SYSCOMMAND, SC_CLOSE, 0); // the close box, or Alt+F4
        return true;
    }

    std::optional<String> TextOf(const TControl& control) override { return textOf(WindowOf(control)); }

    std::optional<String> SelectedText(const TControl& edit) override
    {
        HWND window = WindowOf(edit);
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(window, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        // EM_GETSEL counts in UTF-16 units, so the offsets are applied to the wide text and only
        // the piece cut out is narrowed: 2 and 5 give the three units from index 2.
        const std::wstring text = Wide(textOf(window));
        if (start > end || end > text.size())
            return {};
        return Narrow(text.c_str() + start, end - start);
    }

    std::optional<const TControl*> Focused(const TCustomForm& form) override
    {
        const HWND focused = GetFocus();
        for (int i = 0; i < form.ComponentCount(); ++i)
            if (const auto* control = dynamic_cast<const TControl*>(form.Components(i)); control && WindowOf(*control) == focused)
                return control;
        // An optional that holds a null pointer: the answer is known, and it is that no component
        // of the form has the focus.
        return nullptr;
    }

    std::optional<Size> TextExtent(const TControl& control) override
    {
        HWND window = WindowOf(control);
        const std::wstring text = Wide(textOf(window));
        HDC dc = GetDC(window);
        // A fresh device context has the system's default font, so the control's own is selected
        // for measuring, and the previous one put back before the release.
        HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        SelectObject(dc, previous);
        ReleaseDC(window, dc);
        return Size{designPixels(size.cx), designPixels(size.cy)};
    }

    std::optional<Size> ScrollableSize(const TCustomForm& form) override
    {
        HWND window = WindowOf(form);
        RECT client{};
        GetClientRect(window, &client);
        // A hidden bar counts as the client area, whatever range it still keeps. The form sets a
        // range from 0 to extent - 1, hence the + 1: 0 to 599 is 600 pixels.
        auto range = [window](int bar, LONG page) {
            SCROLLINFO info{sizeof info, SIF_RANGE, 0, 0, 0, 0, 0};
            const LONG style = GetWindowLongW(window, GWL_STYLE);
            const bool shown = style & (bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL);
            return shown && GetScrollInfo(window, bar, &info) ? std::max<LONG>(page, info.nMax - info.nMin + 1) : page;
        };
        return Size{designPixels(range(SB_HORZ, client.right)), designPixels(range(SB_VERT, client.bottom))};
    }

    std::optional<std::vector<ErrorBox>> TakeErrorBoxes() override
    {
        Settle();
        std::lock_guard lock(mutex_);
        // Swapped out under the lock, so each recorded box is handed over once.
        return std::exchange(boxes_, {});
    }

private:
    // The key pressed and released in the focused control, with a modifier
    // held the while: the control and the dialog manager read that from the
    // keyboard state, which posted keys do not change.
    bool post(WORD key, bool extended, BYTE held)
    {
        HWND focus = GetFocus();
        if (!focus)
            return false;
        BYTE state[256] = {};
        GetKeyboardState(state);
        const BYTE before = held ? state[held] : 0;
        if (held) {
            state[held] = 0x80;
            SetKeyboardState(state);
        }
        // Bit 24 marks an extended key, and the low word is a repeat count of 1. The release adds
        // bits 30 and 31: the key was down, and is going up.
        const LPARAM prefix = extended ? 1 << 24 : 0;
        PostMessageW(focus, WM_KEYDOWN, key, 1 | prefix);
        PostMessageW(focus, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u) | prefix);
        // The posted keys must be handled while the modifier still reads as down, so the queue
        // runs before it is restored.
        Settle();
        if (held) {
            // Read afresh, so that only the modifier is put back and other changes made meanwhile
            // stay.
            GetKeyboardState(state);
            state[held] = before;
            SetKeyboardState(state);
        }
        return true;
    }

    // A box of this process's, shown: kept, and answered with OK.
    void watch()
    {
        while (!stop_) {
            HWND box = nullptr;
            // Each search goes on after the box found last; #32770 is the window class of system
            // dialogs.
            while ((box = FindWindowExW(nullptr, box, L"#32770", nullptr))) {
                DWORD process = 0;
                GetWindowThreadProcessId(box, &process);
                if (process != process_ || !IsWindowVisible(box))
                    continue;
                ErrorBox seen{textOf(box), {}, {}};
                EnumChildWindows(box, &Win32Driver::readStatic, reinterpret_cast<LPARAM>(&seen.message));
                HWND owner = GetWindow(box, GW_OWNER);
                // A modal box disables its owner for as long as it shows.
                seen.modal = owner && !IsWindowEnabled(owner);
                {
                    // Recorded before it is answered: once the box closes, the other thread may
                    // run on and ask for it.
                    std::lock_guard lock(mutex_);
                    boxes_.push_back(seen);
                }
                PostMessageW(box, WM_COMMAND, IDOK, 0);
                // Waits up to half a second for the box to go, or the next search would record it
                // a second time.
                for (int i = 0; i < 100 && IsWindow(box) && IsWindowVisible(box); ++i)
                    Sleep(5);
            }
            Sleep(5);
        }
    }

    // Called for each child of the box; message points to the String to fill. Statics without text
    // are passed over, and the last one with text wins.
    static BOOL CALLBACK readStatic(HWND child, LPARAM message)
    {
        wchar_t name[16] = {};
        GetClassNameW(child, name, 16);
        const String text = textOf(child);
        if (lstrcmpiW(name, L"Static") == 0 && !text.empty())
            *reinterpret_cast<String*>(message) = text;
        return TRUE;
    }

    DWORD process_;
    std::mutex mutex_;
    std::vector<ErrorBox> boxes_;
    std::atomic<bool> stop_{false};
    // Declared last, as members are initialised in this order: the thread starts at once and uses
    // those above.
    std::thread watcher_;
};

} // namespace

std::unique_ptr<Driver> MakeDriver()
{
    return std::make_unique<Win32Driver>();
}

} // namespace conformance
