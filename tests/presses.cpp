// Presses of «Вычислить» through the window's own handler, offscreen, for
// comparing the program with the model and one build with another.
//
// Each line of input holds the two field texts in hexadecimal UTF-8, parted
// by a space; each line of output the label texts after the press and the
// error's message («-» for none), parted by tabs, after a first line that
// holds the user's decimal separator.

#include "Press.h"

#include <iostream>

int main()
{
    Application->Initialize();
    Application->CreateForm(Form1);
    std::ios::sync_with_stdio(false);
    std::cout << FormatSettings().DecimalSeparator << '\n';
    int status = 0;
    for (std::string line; std::getline(std::cin, line);) {
        const std::optional<std::string> answer = presses::Press(line);
        if (!answer) {
            std::cerr << "presses: not two hexadecimal texts: " << line << '\n';
            status = 2;
            break;
        }
        std::cout << *answer << '\n';
    }
    std::cout.flush();
    Application->Shutdown();
    return status;
}
