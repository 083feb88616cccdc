#include "Parser.h"

#include <limits>

namespace vcl {

namespace {

bool isWordChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

class Parser {
public:
    Parser(std::string_view text, std::string_view source)
        : text_(text)
        , source_(source)
    {
    }

    DescribedEntry document()
    {
        DescribedEntry root = object(String());
        skipBlanks();
        if (pos_ < text_.size())
            fail("после последнего «end» ничего не должно быть");
        return root;
    }

    [[noreturn]] void fail(const String& problem) const
    {
        throw EReadError(String(source_) + ", строка " + std::to_string(line_) + ": " + problem + ".");
    }

private:
    void skipBlanks()
    {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '\n')
                ++line_;
            else if (c != ' ' && c != '\t' && c != '\r')
                break;
            ++pos_;
        }
    }

    String word()
    {
        skipBlanks();
        const std::size_t begin = pos_;
        while (pos_ < text_.size() && isWordChar(text_[pos_]))
            ++pos_;
        return String(text_.substr(begin, pos_ - begin));
    }

    void punctuation(char c)
    {
        skipBlanks();
        if (pos_ >= text_.size() || text_[pos_] != c)
            fail(String("ожидается «") + c + "»");
        ++pos_;
    }

    DescribedEntry object(const String& parent)
    {
        if (word() != "object")
            fail(parent.empty() ? "описание должно начинаться с «object»" : "ожидается «object»");
        DescribedEntry entry;
        entry.line = line_;
        entry.name = word();
        if (entry.name.empty())
            fail("ожидается имя компонента");
        punctuation(':');
        entry.className = word();
        if (entry.className.empty())
            fail("ожидается имя класса компонента «" + entry.name + "»");
        for (;;) {
            skipBlanks();
            if (pos_ >= text_.size())
                fail("нет «end» у компонента «" + entry.name + "»");
            const std::size_t mark = pos_;
            const int markLine = line_;
            const String next = word();
            if (next == "end")
                return entry;
            if (next == "object") {
                pos_ = mark;
                line_ = markLine;
                entry.children.push_back(object(entry.name));
                continue;
            }
            if (next.empty())
                fail("ожидается имя свойства компонента «" + entry.name + "»");
            DescribedProperty property;
            property.name = next;
            property.line = line_;
            punctuation('=');
            property.value = value();
            entry.properties.push_back(std::move(property));
        }
    }

    TPropertyValue value()
    {
        skipBlanks();
        if (pos_ >= text_.size())
            fail("ожидается значение");
        TPropertyValue value;
        const char c = text_[pos_];
        if (c == '\'') {
            value.kind = TPropertyValue::Kind::Text;
            value.text = quotedString();
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            value.kind = TPropertyValue::Kind::Integer;
            value.integer = integer();
        } else if (c == '[') {
            value.kind = TPropertyValue::Kind::Set;
            value.set = setOfNames();
        } else if (c == '{') {
            value.kind = TPropertyValue::Kind::Binary;
            value.binary = binary();
        } else {
            value.kind = TPropertyValue::Kind::Identifier;
            value.text = word();
            if (value.text.empty())
                fail("ожидается значение");
        }
        return value;
    }

    String quotedString()
    {
        String result;
        ++pos_;
        for (;;) {
            if (pos_ >= text_.size() || text_[pos_] == '\n')
                fail("строка не закрыта кавычкой");
            const char c = text_[pos_++];
            if (c != '\'') {
                result += c;
            } else if (pos_ < text_.size() && text_[pos_] == '\'') {
                result += '\'';
                ++pos_;
            } else {
                return result;
            }
        }
    }

    long long integer()
    {
        const bool negative = text_[pos_] == '-';
        if (negative)
            ++pos_;
        const std::size_t begin = pos_;
        long long result = 0;
        for (; pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9'; ++pos_) {
            if (result > (std::numeric_limits<long long>::max() - 9) / 10)
                fail("слишком большое число");
            result = result * 10 + (text_[pos_] - '0');
        }
        if (pos_ == begin || (pos_ < text_.size() && isWordChar(text_[pos_])))
            fail("неверное число");
        return negative ? -result : result;
    }

    std::vector<String> setOfNames()
    {
        std::vector<String> names;
        ++pos_;
        skipBlanks();
        if (pos_ < text_.size() && text_[pos_] == ']') {
            ++pos_;
            return names;
        }
        for (;;) {
            names.push_back(word());
            if (names.back().empty())
                fail("ожидается имя элемента множества");
            skipBlanks();
            if (pos_ < text_.size() && text_[pos_] == ']') {
                ++pos_;
                return names;
            }
            punctuation(',');
        }
    }

    std::vector<unsigned char> binary()
    {
        std::vector<unsigned char> bytes;
        ++pos_;
        for (;;) {
            skipBlanks();
            if (pos_ >= text_.size())
                fail("двоичные данные не закрыты «}»");
            if (text_[pos_] == '}') {
                ++pos_;
                return bytes;
            }
            const int high = hexDigit(text_[pos_]);
            const int low = pos_ + 1 < text_.size() ? hexDigit(text_[pos_ + 1]) : -1;
            if (high < 0 || low < 0)
                fail("в двоичных данных ожидаются пары шестнадцатеричных цифр");
            bytes.push_back(static_cast<unsigned char>(high * 16 + low));
            pos_ += 2;
        }
    }

    std::string_view text_;
    std::string_view source_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

} // namespace

DescribedEntry ParseDescription(std::string_view Text, std::string_view Source)
{
    return Parser(Text, Source).document();
}

} // namespace vcl
