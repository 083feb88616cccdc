// The reader of window descriptions: a good description builds and binds a
// form; each kind of fault is an error that names the entry and the line.

#include "conformance/Fixture.h"
#include "RowName.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Reader.h"
#include "vcl/StdCtrls.h"

#include <gtest/gtest.h>

#include <cassert>
#include <cstdio>
#include <string>

namespace {

const char* const goodDescription = R"(object Form9: TForm9
  Caption = 'Проба'
  Width = 200
  Height = 100
  object Label1: TLabel
    Left = 8
    Top = 8
    Caption = 'it''s'
    Font.Height = -16
    Font.Style = [fsBold]
  end
  object Edit1: TEdit
    Left = 8
    Top = 30
    Width = 80
    Height = 24
    Text = '1,5'
    TabOrder = 0
  end
  object Button1: TButton
    Left = 100
    Top = 30
    Width = 75
    Height = 25
    Caption = 'Go'
    TabOrder = 1
    OnClick = Button1Click
  end
end
)";

class TForm9 : public TForm {
public:
    TLabel* Label1 = nullptr;
    TEdit* Edit1 = nullptr;
    TButton* Button1 = nullptr;
    int clicks = 0;

    void Button1Click(TObject* /*Sender*/) { ++clicks; }

    TForm9(TComponent* Owner, std::string_view Description)
        : TForm(Owner)
    {
        ReadDescription(Description,
                        TPublishedOf<TForm9>(*this, "TForm9")
                            .Field("Label1", &TForm9::Label1)
                            .Field("Edit1", &TForm9::Edit1)
                            .Field("Button1", &TForm9::Button1)
                            .Method("Button1Click", &TForm9::Button1Click),
                        "Form9.dfm");
    }
};

// A control class of the program's own, known to the reader only by registration.
class TCaption : public TLabel {
public:
    using TLabel::TLabel;
};

// A registered class that is not a control.
class TNonVisual : public TComponent {
public:
    using TComponent::TComponent;
};

std::string replaced(const std::string& before, const std::string& after, std::string text = goodDescription)
{
    const std::size_t at = text.find(before);
    assert(at != std::string::npos);
    return text.replace(at, before.size(), after);
}

std::string hex(const std::string& bytes)
{
    std::string out;
    char digits[3];
    for (const unsigned char c : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", c);
        out += digits;
    }
    return out;
}

// The form with an icon whose XPM source holds these lines.
std::string withIcon(const std::string& xpm)
{
    return replaced("  Caption = 'Проба'\n", "  Caption = 'Проба'\n  Icon.Data = {" + hex(xpm) + "}\n");
}

std::string withoutEdit1()
{
    std::string text(goodDescription);
    const std::size_t begin = text.find("  object Edit1");
    const std::size_t end = text.find("  end\n", begin) + 6;
    return text.erase(begin, end - begin);
}

class Reader : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Application->Initialize(); // registers the classes the descriptions name
        RegisterComponentClasses({TComponentClass::Of<TCaption>("TCaption"), TComponentClass::Of<TNonVisual>("TNonVisual")});
    }
};

TEST_F(Reader, FindsClassesByRegistration)
{
    EXPECT_TRUE(GetClass("TLabel"));
    EXPECT_EQ(GetClass("TCaption")->ClassName(), "TCaption");
    EXPECT_EQ(GetClass("TLabe1"), nullptr);
    TForm9 form(nullptr, replaced("Label1: TLabel", "Label1: TCaption"));
    EXPECT_TRUE(dynamic_cast<TCaption*>(form.Label1));
    EXPECT_EQ(form.Label1->GetText(), "it's");
}

TEST_F(Reader, ReadsAnIcon)
{
    TForm9 form(nullptr, withIcon("static const char* icon[] = {\"2 1 2 1\", \"a c #1020FF\", \"b c None\", \"ab\"};"));
    const std::vector<TPixels>& icons = vcl::null::FormStateOf(form).icons;
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].Width, 2);
    EXPECT_EQ(icons[0].Height, 1);
    EXPECT_TRUE(icons[0].HasAlpha);
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(icons[0].Pixels.get());
    EXPECT_EQ(pixels[0], 0xFF1020FFu);
    EXPECT_EQ(pixels[1], 0u); // None: transparent
}

TEST_F(Reader, BuildsAndBinds)
{
    TForm9 form(nullptr, goodDescription);
    EXPECT_EQ(form.Name(), "Form9");
    EXPECT_EQ(form.GetText(), "Проба");
    ASSERT_TRUE(form.Label1 && form.Edit1 && form.Button1);
    EXPECT_EQ(form.Label1->GetText(), "it's");
    EXPECT_EQ(form.Label1->Font().Height, -16);
    EXPECT_TRUE(form.Label1->Font().Bold);
    EXPECT_EQ(form.Edit1->GetText(), "1,5");
    EXPECT_EQ(form.Edit1->Left(), 8);
    EXPECT_EQ(form.Edit1->Width(), 80);
    EXPECT_EQ(form.Button1->Parent(), &form);
    EXPECT_EQ(form.ComponentCount(), 3);
    vcl::null::Click(*form.Button1);
    EXPECT_EQ(form.clicks, 1);
}

struct Fault {
    const char* name;
    std::string description;
    const char* message;
};

const Fault faults[] = {
    {"unknown class", replaced("Label1: TLabel", "Label1: TLabe1"), "Form9.dfm, строка 5, «Label1»: класс «TLabe1» не найден."},
    {"registered class that is no control", replaced("Label1: TLabel", "Label1: TNonVisual"), "Form9.dfm, строка 5, «Label1»: класс «TNonVisual» не является элементом управления."},
    {"icon with fewer rows than its header says", withIcon("static const char* icon[] = {\"2 3 1 1\", \"a c #000000\", \"aa\", \"aa\"};"), "Form9.dfm, строка 3, «Form9»: свойство «Icon.Data»: данные значка не читаются."},
    {"icon rows shorter than its width", withIcon("static const char* icon[] = {\"3 1 1 1\", \"a c #000000\", \"aa\"};"), "Form9.dfm, строка 3, «Form9»: свойство «Icon.Data»: данные значка не читаются."},
    {"icon width beyond int", withIcon("static const char* icon[] = {\"4294967298 1 1 1\", \"a c #000000\", \"aa\"};"), "Form9.dfm, строка 3, «Form9»: свойство «Icon.Data»: данные значка не читаются."},
    {"unknown property", replaced("    Top = 8\n", "    Tip = 8\n"), "Form9.dfm, строка 7, «Label1»: свойство «Tip» не существует."},
    {"string where a number belongs", replaced("Left = 8\n    Top = 30", "Left = '8'\n    Top = 30"), "Form9.dfm, строка 13, «Edit1»: свойство «Left»: ожидается целое число, а не строка."},
    {"unknown font style", replaced("[fsBold]", "[fsBold, fsItalic]"), "Form9.dfm, строка 10, «Label1»: свойство «Font.Style»: "
                                               "неизвестный стиль шрифта «fsItalic»."},
    {"unknown handler", replaced("= Button1Click", "= Button2Click"), "Form9.dfm, строка 27, «Button1»: свойство «OnClick»: "
                                            "в классе TForm9 нет метода «Button2Click»."},
    {"control with no field", replaced("  object Button1", "  object Label2: TLabel\n  end\n  object Button1"), "Form9.dfm, строка 20, «Label2»: в классе TForm9 нет поля для него."},
    {"field with no control", withoutEdit1(), "Form9.dfm, строка 1, «Form9»: нет компонента для поля «Edit1» "
                                                  "класса TForm9."},
    {"field of another class", replaced("Button1: TButton", "Button1: TLabel"), "Form9.dfm, строка 20, «Button1»: поле в классе TForm9 другого "
                                                   "класса, чем TLabel."},
    {"another form class", replaced("Form9: TForm9", "Form9: TForm8"), "Form9.dfm, строка 1, «Form9»: класс «TForm8» не совпадает с "
                                               "классом формы «TForm9»."},
    {"two controls of one name", replaced("Button1: TButton", "Edit1: TButton"), "Form9.dfm, строка 20, «Edit1»: Компонент с именем «Edit1» "
                                                     "уже существует."},
    {"a control inside a control that holds none", replaced("    Font.Style = [fsBold]\n  end\n", "    Font.Style = [fsBold]\n    object Label2: TLabel\n    end\n  end\n"), "Form9.dfm, строка 11, «Label2»: «Label1» не может содержать других элементов управления."},
    {"a font height beyond any screen", replaced("Font.Height = -16", "Font.Height = -2147483648"), "Form9.dfm, строка 9, «Label1»: свойство «Font.Height»: высота шрифта -2147483648 вне пределов "
               "от -1000 до 1000."},
    {"missing end", replaced("  end\nend\n", "  end\n"), "Form9.dfm, строка 29: нет «end» у компонента «Form9»."},
    {"unclosed string", replaced("'Go'", "'Go"), "Form9.dfm, строка 25: строка не закрыта кавычкой."},
    {"number glued to a word", replaced("Top = 8\n", "Top = 8px\n"), "Form9.dfm, строка 7: неверное число."},
    {"not a description", "hello", "Form9.dfm, строка 1: описание должно "
                                                                     "начинаться с «object»."},
    {"empty", "", "Form9.dfm, строка 1: описание должно начинаться с «object»."},
};

void PrintTo(const Fault& fault, std::ostream* out)
{
    *out << fault.name;
}

class Faults : public Reader, public testing::WithParamInterface<Fault> {};

TEST_P(Faults, AreNamed)
{
    const Fault& fault = GetParam();
    try {
        TForm9 form(nullptr, fault.description);
        ADD_FAILURE() << "the description was accepted";
    } catch (const EReadError& error) {
        EXPECT_EQ(error.Message(), fault.message);
    }
}

INSTANTIATE_TEST_SUITE_P(Descriptions, Faults, testing::ValuesIn(faults), RowName());

TEST_F(Reader, ComponentsAreFreedWithTheirOwner)
{
    auto* form = new TForm9(nullptr, goodDescription);
    auto* owned = new TLabel(form);
    owned->SetName("Extra");
    EXPECT_EQ(form->FindComponent("Extra"), owned);
    delete owned;
    EXPECT_EQ(form->FindComponent("Extra"), nullptr);
    EXPECT_EQ(form->ComponentCount(), 3);
    delete form; // frees the three controls; ASan and valgrind see any leak
}

} // namespace
