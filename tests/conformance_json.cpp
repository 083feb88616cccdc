// Prints the key and paste table of Conformance.h as JSON, for the window
// tests that are not written in C++ (the browser's).

#include "Conformance.h"

#include <cstdio>
#include <string>

namespace {

// Builds a JSON string, its quotes included, from a zero-terminated text that must not be null.
// Bytes from 0x80 up pass through unchanged, so UTF-8 in the tables stays UTF-8 in the output.
std::string quoted(const char* text)
{
    std::string out = "\"";
    for (const char* c = text; *c; ++c) {
        // Unsigned, because where char is signed a UTF-8 byte such as 0xD0 would be negative and
        // fall under the test for control characters.
        const auto byte = static_cast<unsigned char>(*c);
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += *c;
        } else if (byte < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out += escape;
        } else {
            out += *c;
        }
    }
    return out + "\"";
}

// Goes before an element, not after it, so no list ends in a comma, which JSON forbids.
const char* comma(bool first)
{
    return first ? "" : ",";
}

} // namespace

int main()
{
    using namespace conformance;
    std::printf("{\n\"pastes\": [");
    bool first = true;
    for (const Paste& paste : pastes) {
        std::printf("%s\n  {\"name\": %s, \"before\": %s, \"cursor\": %d, \"pasted\": %s, \"after\": %s}", comma(first),
                    quoted(paste.name).c_str(), quoted(paste.before).c_str(), paste.cursor,
                    quoted(paste.pasted).c_str(), quoted(paste.after).c_str());
        first = false;
    }
    std::printf("],\n\"keys\": [");
    first = true;
    for (const KeyPress& press : keys) {
        std::printf("%s\n  {\"control\": %s, \"key\": %s, \"effect\": %s}", comma(first), quoted(press.control).c_str(),
                    quoted(nameOf(press.key)).c_str(), quoted(nameOf(press.effect)).c_str());
        first = false;
    }
    std::printf("],\n\"computedBranch\": %s,\n\"computedRez\": %s,\n\"tabOrder\": [", quoted(computedBranch).c_str(),
                quoted(computedRez).c_str());
    first = true;
    for (const char* name : tabOrder) {
        std::printf("%s%s", comma(first), quoted(name).c_str());
        first = false;
    }
    std::printf("],\n\"typing\": [");
    first = true;
    for (const Typing& typed : typing) {
        // Indexed by the numeric value of the key, so the names must stay in the order of its
        // enumerators.
        static const char* const keyNames[] = {"Digit1", "KeypadDecimal", "Digit5", "Point", "Comma"};
        // A null text prints as a bare null, distinct from the empty string "".
        std::printf("%s\n  {\"key\": \"%s\", \"text\": %s}", comma(first), keyNames[static_cast<int>(typed.key)],
                    typed.text ? quoted(typed.text).c_str() : "null");
        first = false;
    }
    std::printf("]\n}\n");
}
