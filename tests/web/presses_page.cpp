// The presses protocol (presses.cpp) in a page: the window's own handler on
// the web backend, with the browser's separator. tests/web/presses.mjs feeds
// it lines through press_line and prints what it answers.

#include "../Press.h"

#include <emscripten/emscripten.h>

int main()
{
    Application->Initialize();
    Application->CreateForm(Form1); // never shown: the handler alone is pressed
}

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* decimal_separator()
{
    static std::string separator;
    separator = FormatSettings().DecimalSeparator;
    return separator.c_str();
}

// Null for a line that is not two texts.
EMSCRIPTEN_KEEPALIVE const char* press_line(const char* line)
{
    static std::string answer;
    const std::optional<std::string> pressed = presses::Press(line);
    if (!pressed)
        return nullptr;
    answer = *pressed;
    return answer.c_str();
}

} // extern "C"
