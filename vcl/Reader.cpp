/*
 * Turns the text of a window description into a tree of controls, in two stages. A parser first
 * reads the whole text into nested entries that hold names, class names, properties and line
 * numbers; a builder then walks that tree, creates the controls under the given root and hands
 * each property value to the control that understands it. Form fields and event handlers are
 * looked up by name in a published table, which the form has to fill before reading starts.
 * Problems surface as EReadError, and the parser and builder put the source name and line in front
 * of the message.
 */
#include "vcl/Reader.h"

#include "vcl/Controls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

#include <algorithm>
#include <limits>
#include <utility>

TPublished::TPublished(String ClassName)
    : className_(std::move(ClassName))
{
}

// The name and its binder go in at the same index of two parallel vectors, and BindField relies on
// that to get from one to the other. If a name is added twice, the lookup finds the first.
void TPublished::AddField(String Name, std::function<bool(TComponent*)> Bind)
{
    fieldNames_.push_back(std::move(Name));
    fieldBinders_.push_back(std::move(Bind));
}

void TPublished::AddMethod(String Name, TNotifyEvent Method)
{
    methodNames_.push_back(std::move(Name));
    methods_.push_back(std::move(Method));
}

bool TPublished::HasField(const String& Name) const
{
    return std::find(fieldNames_.begin(), fieldNames_.end(), Name) != fieldNames_.end();
}

// The position of the name selects the binder, and the binder does the class check: its false
// means the name exists but the component is of another class.
bool TPublished::BindField(const String& Name, TComponent* Component) const
{
    const auto found = std::find(fieldNames_.begin(), fieldNames_.end(), Name);
    if (found == fieldNames_.end())
        throw EReadError("в классе " + className_ + " нет поля «" + Name + "»");
    return fieldBinders_[static_cast<std::size_t>(found - fieldNames_.begin())](Component);
}

// Returns a copy of the stored handler, so the control that receives it does not depend on this
// table. The handler still refers to the form instance it was made for.
TNotifyEvent TPublished::FindMethod(const String& Name) const
{
    const auto found = std::find(methodNames_.begin(), methodNames_.end(), Name);
    if (found == methodNames_.end())
        throw EReadError("в классе " + className_ + " нет метода «" + Name + "»");
    return methods_[static_cast<std::size_t>(found - methodNames_.begin())];
}

namespace {

const char* kindName(TPropertyValue::Kind kind)
{
    switch (kind) {
    case TPropertyValue::Kind::Integer:
        return "целое число";
    case TPropertyValue::Kind::Text:
        return "строка";
    case TPropertyValue::Kind::Identifier:
        return "имя";
    case TPropertyValue::Kind::Set:
        return "множество";
    case TPropertyValue::Kind::Binary:
        return "двоичные данные";
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return "значение";
}

// Guards the typed getters below, so that a getter never hands out a member that the parser did
// not fill for this kind.
void expect(const TPropertyValue& value, TPropertyValue::Kind kind)
{
    if (value.kind != kind)
        throw EReadError(String("ожидается ") + kindName(kind) + ", а не " + kindName(value.kind));
}

} // namespace

int TPropertyValue::AsInteger() const
{
    expect(*this, Kind::Integer);
    // The parser keeps integers as long long, so 3000000000 parses well and is refused only here,
    // when a property asks for an int.
    if (integer < std::numeric_limits<int>::min() || integer > std::numeric_limits<int>::max())
        throw EReadError("число " + std::to_string(integer) + " вне допустимого диапазона");
    return static_cast<int>(integer);
}

const String& TPropertyValue::AsString() const
{
    expect(*this, Kind::Text);
    return text;
}

// Text and identifiers share the text member; only the kind tells 'True' in quotes from a bare
// True.
const String& TPropertyValue::AsIdentifier() const
{
    expect(*this, Kind::Identifier);
    return text;
}

bool TPropertyValue::AsBoolean() const
{
    const String& name = AsIdentifier();
    // The comparison is case-sensitive: true or TRUE ends in the error below.
    if (name == "True")
        return true;
    if (name == "False")
        return false;
    throw EReadError("ожидается True или False, а не «" + name + "»");
}

const std::vector<String>& TPropertyValue::AsSet() const
{
    expect(*this, Kind::Set);
    return set;
}

const std::vector<unsigned char>& TPropertyValue::AsBinary() const
{
    expect(*this, Kind::Binary);
    return binary;
}

// Needs published to be set. The parser leaves it null, and Builder::properties fills it in just
// before the control sees the value.
TNotifyEvent TPropertyValue::AsEvent() const
{
    return published->FindMethod(AsIdentifier());
}

namespace {

struct Property {
    String name;
    TPropertyValue value;
    int line = 0;
};

// One object block of the description. The builder keeps pointers to entries, so the tree must
// stay alive and unchanged while it works.
struct Entry {
    String name;
    String className;
    int line = 0;
    std::vector<Property> properties;
    std::vector<Entry> children;
};

// The dot counts as part of a word, so a name such as Font.Height is read as one property name,
// and 1.5 is refused as a number.
bool isWordChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

// Gives 0 to 15, or -1 for anything else, which lets binary() test both digits of a pair at once.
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

// A recursive-descent reader over a view of the text. pos_ is the next unread character and line_
// the line it stands on; both are shared by all the methods, and each method leaves pos_ just past
// what it read.
class Parser {
public:
    Parser(std::string_view text, std::string_view source)
        : text_(text)
        , source_(source)
    {
    }

    Entry document()
    {
        Entry root = object(String());
        // Blanks and line breaks may follow the last end; anything else is an error.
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
            // Line breaks are counted only here. The other methods never step over one themselves,
            // which keeps line_ right for error messages.
            if (c == '\n')
                ++line_;
            else if (c != ' ' && c != '\t' && c != '\r')
                break;
            ++pos_;
        }
    }

    // Returns an empty string, without moving past the character, when the next one cannot be part
    // of a word. Callers turn that into a message that suits the place.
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

    Entry object(const String& parent)
    {
        if (word() != "object")
            fail(parent.empty() ? "описание должно начинаться с «object»" : "ожидается «object»");
        Entry entry;
        // Taken right after the keyword, so errors about the component point at its object line
        // even if the name stands on a later one.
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
            // Remembered so that a nested object keyword can be given back: the recursive call
            // expects to read that word itself.
            const std::size_t mark = pos_;
            const int markLine = line_;
            const String next = word();
            if (next == "end")
                return entry;
            // Because end and object are tested first, neither can serve as a property name.
            if (next == "object") {
                pos_ = mark;
                line_ = markLine;
                entry.children.push_back(object(entry.name));
                continue;
            }
            if (next.empty())
                fail("ожидается имя свойства компонента «" + entry.name + "»");
            Property property;
            property.name = next;
            property.line = line_;
            punctuation('=');
            property.value = value();
            entry.properties.push_back(std::move(property));
        }
    }

    // The first character alone decides the kind. What is not a quote, a sign or digit, or an
    // opening bracket or brace has to be an identifier.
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
                // A doubled quote stands for one quote: 'it''s' yields it's. A single quote closes
                // the string, and a line break before it is an error.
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
            // Tested before multiplying, so the arithmetic cannot overflow: the largest result let
            // through, 922337203685477579, becomes at most 9223372036854775799 with the next
            // digit.
            if (result > (std::numeric_limits<long long>::max() - 9) / 10)
                fail("слишком большое число");
            result = result * 10 + (text_[pos_] - '0');
        }
        // Refuses a lone minus, and digits that run into a word, such as 12a.
        if (pos_ == begin || (pos_ < text_.size() && isWordChar(text_[pos_])))
            fail("неверное число");
        return negative ? -result : result;
    }

    std::vector<String> setOfNames()
    {
        std::vector<String> names;
        ++pos_;
        skipBlanks();
        // The empty set is handled apart because the loop below demands a name after the bracket
        // and after each comma, so [a,] is refused.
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
            // The two digits of a byte must be adjacent, though blanks and line breaks may
            // separate bytes. For 4D the digits are 4 and 13, giving 4 * 16 + 13 = 77. A missing
            // second digit at the end of the text counts as invalid.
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

// Maps a class name to a new control; a name not listed gives null, which Builder::control reports
// as an unknown class.
TControl* createControl(const String& className, TComponent* owner)
{
    if (className == "TLabel")
        return new TLabel(owner);
    if (className == "TEdit")
        return new TEdit(owner);
    if (className == "TButton")
        return new TButton(owner);
    if (className == "TImage")
        return new TImage(owner);
    return nullptr;
}

// Applies a parsed tree to the root control. It works in passes, since a later step may need every
// control to exist: creation and properties first, then Loaded, then the form's fields.
class Builder {
public:
    Builder(TControl& root, const TPublished& published, std::string_view source)
        : root_(root)
        , published_(published)
        , source_(source)
    {
    }

    void build(const Entry& entry)
    {
        // Checked before the root is touched, so a description meant for another form class
        // changes nothing.
        if (entry.className != published_.ClassName())
            fail(entry, entry.line, "класс «" + entry.className + "» не совпадает с классом формы «" +
                                        published_.ClassName() + "»");
        root_.BeginLoading();
        named(root_, entry);
        properties(root_, entry);
        for (const Entry& child : entry.children)
            control(child, root_);

        // Starts only when the whole tree is created and named, because Loaded may look up another
        // control by name, as a label does for its FocusControl, and that control may stand later
        // in the text. Parents come before their children here, and the root comes last.
        for (const auto& [control, childEntry] : created_)
            loaded(*control, *childEntry);
        loaded(root_, entry);

        // A control without a field in the form class is an error, as is a field of another class.
        // Fields bound before the failure keep their pointers.
        for (const auto& [control, childEntry] : created_) {
            if (!published_.HasField(childEntry->name))
                fail(*childEntry, childEntry->line, "в классе " + published_.ClassName() + " нет поля для него");
            if (!published_.BindField(childEntry->name, control))
                fail(*childEntry, childEntry->line, "поле в классе " + published_.ClassName() +
                                                        " другого класса, чем " + childEntry->className);
        }
        // The opposite check: each published field must have been described, so no field is left
        // unassigned once build returns.
        for (const String& field : published_.FieldNames()) {
            const bool described = std::any_of(created_.begin(), created_.end(),
                                               [&](const auto& pair) { return pair.second->name == field; });
            if (!described)
                fail(entry, entry.line, "нет компонента для поля «" + field + "» класса " + published_.ClassName());
        }
    }

private:
    [[noreturn]] void fail(const Entry& entry, int line, const String& problem) const
    {
        // Messages taken from other exceptions may already end with a full stop; this avoids a
        // second one.
        const String sentence = problem.ends_with('.') ? problem : problem + ".";
        throw EReadError(String(source_) + ", строка " + std::to_string(line) + ", «" + entry.name + "»: " +
                         sentence);
    }

    // Wraps whatever Exception the control raises in an EReadError that carries the entry's name
    // and line; loaded and properties do the same.
    void named(TControl& control, const Entry& entry)
    {
        try {
            control.SetName(entry.name);
        } catch (const Exception& error) {
            fail(entry, entry.line, error.Message());
        }
    }

    void loaded(TControl& control, const Entry& entry)
    {
        try {
            control.Loaded();
        } catch (const Exception& error) {
            fail(entry, entry.line, error.Message());
        }
    }

    void properties(TControl& control, const Entry& entry)
    {
        for (const Property& property : entry.properties) {
            // A copy, since the entry is const and the value needs the published table for event
            // lookups. It lasts for one property, so a control must not keep references obtained
            // from its getters.
            TPropertyValue value = property.value;
            value.published = &published_;
            bool known = false;
            try {
                known = control.ReadProperty(property.name, value);
            } catch (const Exception& error) {
                // Uses the property's own line rather than the entry's, so a wrong value is
                // reported where it stands.
                fail(entry, property.line, "свойство «" + property.name + "»: " + error.Message());
            }
            if (!known)
                fail(entry, property.line, "свойство «" + property.name + "» не существует");
        }
    }

    void control(const Entry& entry, TControl& parent)
    {
        // Every control is owned by the root, however deep it is nested; only the parent set below
        // follows the nesting.
        TControl* control = createControl(entry.className, &root_);
        if (!control)
            fail(entry, entry.line, "класс «" + entry.className + "» не найден");
        created_.emplace_back(control, &entry);
        // Comes before the properties, so that controls can put off work until Loaded: an edit
        // holds back its text and a label its sizing.
        control->BeginLoading();
        named(*control, entry);
        control->SetParent(&parent);
        properties(*control, entry);
        // The local variable hides the method of the same name, hence the explicit this.
        for (const Entry& child : entry.children)
            this->control(child, *control);
    }

    TControl& root_;
    const TPublished& published_;
    std::string_view source_;
    // In creation order, parents before children. The pointers do not own: nothing here deletes
    // the controls, and the entries belong to the caller's tree.
    std::vector<std::pair<TControl*, const Entry*>> created_;
};

} // namespace

void ReadComponent(TControl& Root, std::string_view Text, const TPublished& Published, std::string_view Source)
{
    // The text is parsed to the end before the root is touched, so a syntax error leaves the form
    // as it was. An error while building can leave it partly filled.
    const Entry root = Parser(Text, Source).document();
    Builder(Root, Published, Source).build(root);
}
