#include "vcl/Reader.h"

#include "vcl/Controls.h"
#include "Parser.h"

#include <algorithm>
#include <utility>

namespace {

class Builder {
public:
    Builder(TControl& root, const TPublished& published, std::string_view source)
        : root_(root)
        , published_(published)
        , source_(source)
    {
    }

    void build(const vcl::DescribedEntry& entry)
    {
        if (entry.className != published_.ClassName())
            fail(entry, entry.line, "класс «" + entry.className + "» не совпадает с классом формы «" +
                                        published_.ClassName() + "»");
        root_.BeginLoading();
        named(root_, entry);
        properties(root_, entry);
        for (const vcl::DescribedEntry& child : entry.children)
            control(child, root_);

        for (const auto& [control, childEntry] : created_)
            loaded(*control, *childEntry);
        loaded(root_, entry);

        for (const auto& [control, childEntry] : created_) {
            if (!published_.HasField(childEntry->name))
                fail(*childEntry, childEntry->line, "в классе " + published_.ClassName() + " нет поля для него");
            if (!published_.BindField(childEntry->name, control))
                fail(*childEntry, childEntry->line, "поле в классе " + published_.ClassName() +
                                                        " другого класса, чем " + childEntry->className);
        }
        for (const String& field : published_.FieldNames()) {
            const bool described = std::any_of(created_.begin(), created_.end(),
                                               [&](const auto& pair) { return pair.second->name == field; });
            if (!described)
                fail(entry, entry.line, "нет компонента для поля «" + field + "» класса " + published_.ClassName());
        }
    }

private:
    [[noreturn]] void fail(const vcl::DescribedEntry& entry, int line, const String& problem) const
    {
        const String sentence = problem.ends_with('.') ? problem : problem + ".";
        throw EReadError(String(source_) + ", строка " + std::to_string(line) + ", «" + entry.name + "»: " +
                         sentence);
    }

    void named(TControl& control, const vcl::DescribedEntry& entry)
    {
        try {
            control.SetName(entry.name);
        } catch (const Exception& error) {
            fail(entry, entry.line, error.Message());
        }
    }

    TControl* create(const vcl::DescribedEntry& entry)
    {
        TComponent* component = nullptr;
        try {
            component = FindClass(entry.className).Create(&root_);
        } catch (const Exception& error) {
            fail(entry, entry.line, error.Message());
        }
        auto* control = dynamic_cast<TControl*>(component);
        if (!control) {
            delete component;
            fail(entry, entry.line, "класс «" + entry.className + "» не является элементом управления");
        }
        return control;
    }

    void loaded(TControl& control, const vcl::DescribedEntry& entry)
    {
        try {
            control.Loaded();
        } catch (const Exception& error) {
            fail(entry, entry.line, error.Message());
        }
    }

    void properties(TControl& control, const vcl::DescribedEntry& entry)
    {
        for (const vcl::DescribedProperty& property : entry.properties) {
            bool known = false;
            try {
                known = control.ReadProperty(property.name, property.value, published_);
            } catch (const Exception& error) {
                fail(entry, property.line, "свойство «" + property.name + "»: " + error.Message());
            }
            if (!known)
                fail(entry, property.line, "свойство «" + property.name + "» не существует");
        }
    }

    void control(const vcl::DescribedEntry& entry, TControl& parent)
    {
        TControl* control = create(entry);
        created_.emplace_back(control, &entry);
        control->BeginLoading();
        named(*control, entry);
        try {
            control->SetParent(&parent);
        } catch (const Exception& error) {
            fail(entry, entry.line, error.Message());
        }
        properties(*control, entry);
        for (const vcl::DescribedEntry& child : entry.children)
            this->control(child, *control);
    }

    TControl& root_;
    const TPublished& published_;
    std::string_view source_;
    std::vector<std::pair<TControl*, const vcl::DescribedEntry*>> created_;
};

} // namespace

void ReadComponent(TControl& Root, std::string_view Text, const TPublished& Published, std::string_view Source)
{
    const vcl::DescribedEntry root = vcl::ParseDescription(Text, Source);
    Builder(Root, Published, Source).build(root);
}
