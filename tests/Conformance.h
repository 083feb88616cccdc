#pragma once

// What a field and a key do in the window, the same on every backend: each
// backend's window test runs these rows through its own toolkit's events.
// Texts are UTF-8; the window is as it opens, under a comma locale.

namespace conformance {

// A paste into φ's field, its text set to `before` and the cursor at `cursor`
// (in characters), keeps the first line or cell of what was copied.
struct Paste {
    const char* name;
    const char* before;
    int cursor;
    const char* pasted;
    const char* after;
};

inline constexpr Paste pastes[] = {
    {"a spreadsheet cell", "", 0, "2,5\n", "2,5"},
    {"a row of cells keeps its first", "", 0, "6\t1\n", "6"},
    {"a line from a Windows program", "", 0, "2,5\r\n3", "2,5"},
    {"two lines", "", 0, "2,5\n7", "2,5"},
    {"a line separator", "", 0, "2,5\u2028" "7", "2,5"},
    {"a paragraph separator", "", 0, "2,5\u2029" "7", "2,5"},
    {"into the middle, keeping what follows", "12", 1, "5\n9", "152"},
    {"a leading break pastes nothing", "7", 1, "\n3", "7"},
    {"a tab before anything but blanks is a blank", "", 0, "\t 6", "\t 6"},
    {"a leading tab is a blank after the field's text too", "1", 1, "\t6\t7", "1\t6"},
};

enum class Key { Return, KeypadEnter, Space, Escape };

enum class Effect { Computes, Closes, Nothing };

// A key pressed on a control that has the focus. Neither button is the
// window's default, so Return in a field presses none; Escape closes nothing.
struct KeyPress {
    const char* control;
    Key key;
    Effect effect;
};

inline constexpr KeyPress keys[] = {
    {"Button1", Key::Return, Effect::Computes}, {"Button1", Key::KeypadEnter, Effect::Computes},
    {"Button1", Key::Space, Effect::Computes},  {"Button1", Key::Escape, Effect::Nothing},
    {"Button2", Key::Return, Effect::Closes},   {"Button2", Key::KeypadEnter, Effect::Closes},
    {"Button2", Key::Space, Effect::Closes},    {"Button2", Key::Escape, Effect::Nothing},
    {"Edit3", Key::Return, Effect::Nothing},    {"Edit3", Key::KeypadEnter, Effect::Nothing},
    {"Edit3", Key::Escape, Effect::Nothing},    {"Edit1", Key::Return, Effect::Nothing},
    {"Edit1", Key::KeypadEnter, Effect::Nothing}, {"Edit1", Key::Escape, Effect::Nothing},
};

inline const char* nameOf(Key key)
{
    switch (key) {
    case Key::Return:
        return "Return";
    case Key::KeypadEnter:
        return "keypad Enter";
    case Key::Space:
        return "Space";
    case Key::Escape:
        return "Escape";
    }
    return "?";
}

inline const char* nameOf(Effect effect)
{
    switch (effect) {
    case Effect::Computes:
        return "computes";
    case Effect::Closes:
        return "closes";
    case Effect::Nothing:
        return "nothing";
    }
    return "?";
}

// What the labels show after a press of «Вычислить» on the opening texts.
inline constexpr const char* computedBranch = "1";
inline constexpr const char* computedRez = "2,9739";

// Tab from the focus as the window opens goes through these and back to the
// first; a field reached so has its whole text selected.
inline constexpr const char* tabOrder[] = {"Edit3", "Button1", "Button2", "Edit1", "Edit3"};

// Keys typed into an empty φ field, and what each types: the keypad's
// decimal key types the user's separator (null here) whatever the layout
// gives for it; the main keyboard's point and comma type themselves.
enum class Typed { Digit1, KeypadDecimal, Digit5, Point, Comma };

struct Typing {
    Typed key;
    const char* text;
};

inline constexpr Typing typing[] = {
    {Typed::Digit1, "1"}, {Typed::KeypadDecimal, nullptr}, {Typed::Digit5, "5"}, {Typed::Point, "."}, {Typed::Comma, ","},
};

} // namespace conformance
