// The reader of window descriptions: a good description builds and binds a
// form; each kind of fault is an error that names the entry and the line.

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "QtPeers.h"
#include "vcl/Reader.h"
#include "vcl/StdCtrls.h"

#include <QApplication>
#include <QIcon>
#include <QTest>

#include <memory>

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

QByteArray replaced(const char* before, const char* after)
{
    QByteArray text(goodDescription);
    Q_ASSERT(text.contains(before));
    return text.replace(before, after);
}

// The form with an icon whose XPM source holds these lines.
QByteArray withIcon(const QByteArray& xpm)
{
    return replaced("  Caption = 'Проба'\n", QByteArray("  Caption = 'Проба'\n  Icon.Data = {" + xpm.toHex() + "}\n"));
}

QByteArray withoutEdit1()
{
    QByteArray text(goodDescription);
    const qsizetype begin = text.indexOf("  object Edit1");
    const qsizetype end = text.indexOf("  end\n", begin) + 6;
    return text.remove(begin, end - begin);
}

} // namespace

class ReaderTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        RegisterComponentClasses({TComponentClass::Of<TCaption>("TCaption"), TComponentClass::Of<TNonVisual>("TNonVisual")});
    }

    void findsClassesByRegistration()
    {
        QVERIFY(GetClass("TLabel"));
        QCOMPARE(GetClass("TCaption")->ClassName(), "TCaption");
        QCOMPARE(GetClass("TLabe1"), nullptr);
        const QByteArray description = replaced("Label1: TLabel", "Label1: TCaption");
        TForm9 form(nullptr, std::string_view(description.constData(), std::size_t(description.size())));
        QVERIFY(dynamic_cast<TCaption*>(form.Label1));
        QCOMPARE(form.Label1->GetText(), "it's");
    }

    void readsAnIcon()
    {
        const QByteArray description = withIcon("static const char* icon[] = {\"2 1 2 1\", \"a c #000000\", "
                                                "\"b c None\", \"ab\"};");
        TForm9 form(nullptr, std::string_view(description.constData(), std::size_t(description.size())));
        const QIcon icon = vcl::qt::WidgetOf(form)->windowIcon();
        QCOMPARE(icon.availableSizes().value(0), QSize(2, 1));
    }

    void buildsAndBinds()
    {
        TForm9 form(nullptr, goodDescription);
        QCOMPARE(form.Name(), "Form9");
        QCOMPARE(form.GetText(), "Проба");
        QVERIFY(form.Label1 && form.Edit1 && form.Button1);
        QCOMPARE(form.Label1->GetText(), "it's");
        QCOMPARE(form.Label1->Font().Height, -16);
        QVERIFY(form.Label1->Font().Bold);
        QCOMPARE(form.Edit1->GetText(), "1,5");
        QCOMPARE(form.Edit1->Left(), 8);
        QCOMPARE(form.Edit1->Width(), 80);
        QCOMPARE(form.Button1->Parent(), &form);
        QCOMPARE(form.ComponentCount(), 3);
        form.Button1->Click();
        QCOMPARE(form.clicks, 1);
    }

    void faultsAreNamed_data()
    {
        QTest::addColumn<QByteArray>("description");
        QTest::addColumn<QString>("message");

        QTest::newRow("unknown class") << replaced("Label1: TLabel", "Label1: TLabe1")
                                       << "Form9.dfm, строка 5, «Label1»: класс «TLabe1» не найден.";
        QTest::newRow("registered class that is no control")
            << replaced("Label1: TLabel", "Label1: TNonVisual")
            << "Form9.dfm, строка 5, «Label1»: класс «TNonVisual» не является элементом управления.";
        QTest::newRow("icon with fewer rows than its header says")
            << withIcon("static const char* icon[] = {\"2 3 1 1\", \"a c #000000\", \"aa\", \"aa\"};")
            << "Form9.dfm, строка 3, «Form9»: свойство «Icon.Data»: данные значка не читаются.";
        QTest::newRow("icon rows shorter than its width")
            << withIcon("static const char* icon[] = {\"3 1 1 1\", \"a c #000000\", \"aa\"};")
            << "Form9.dfm, строка 3, «Form9»: свойство «Icon.Data»: данные значка не читаются.";
        QTest::newRow("icon width beyond int")
            << withIcon("static const char* icon[] = {\"4294967298 1 1 1\", \"a c #000000\", \"aa\"};")
            << "Form9.dfm, строка 3, «Form9»: свойство «Icon.Data»: данные значка не читаются.";
        QTest::newRow("unknown property") << replaced("    Top = 8\n", "    Tip = 8\n")
                                          << "Form9.dfm, строка 7, «Label1»: свойство «Tip» не существует.";
        QTest::newRow("string where a number belongs")
            << replaced("Left = 8\n    Top = 30", "Left = '8'\n    Top = 30")
            << "Form9.dfm, строка 13, «Edit1»: свойство «Left»: ожидается целое число, а не строка.";
        QTest::newRow("unknown font style") << replaced("[fsBold]", "[fsBold, fsItalic]")
                                            << "Form9.dfm, строка 10, «Label1»: свойство «Font.Style»: "
                                               "неизвестный стиль шрифта «fsItalic».";
        QTest::newRow("unknown handler") << replaced("= Button1Click", "= Button2Click")
                                         << "Form9.dfm, строка 27, «Button1»: свойство «OnClick»: "
                                            "в классе TForm9 нет метода «Button2Click».";
        QTest::newRow("control with no field")
            << replaced("  object Button1", "  object Label2: TLabel\n  end\n  object Button1")
            << "Form9.dfm, строка 20, «Label2»: в классе TForm9 нет поля для него.";
        QTest::newRow("field with no control") << withoutEdit1()
                                               << "Form9.dfm, строка 1, «Form9»: нет компонента для поля «Edit1» "
                                                  "класса TForm9.";
        QTest::newRow("field of another class") << replaced("Button1: TButton", "Button1: TLabel")
                                                << "Form9.dfm, строка 20, «Button1»: поле в классе TForm9 другого "
                                                   "класса, чем TLabel.";
        QTest::newRow("another form class") << replaced("Form9: TForm9", "Form9: TForm8")
                                            << "Form9.dfm, строка 1, «Form9»: класс «TForm8» не совпадает с "
                                               "классом формы «TForm9».";
        QTest::newRow("two controls of one name") << replaced("Button1: TButton", "Edit1: TButton")
                                                  << "Form9.dfm, строка 20, «Edit1»: Компонент с именем «Edit1» "
                                                     "уже существует.";
        QTest::newRow("a control inside a control that holds none")
            << replaced("    Font.Style = [fsBold]\n  end\n", "    Font.Style = [fsBold]\n    object Label2: TLabel\n    end\n  end\n")
            << "Form9.dfm, строка 11, «Label2»: «Label1» не может содержать других элементов управления.";
        QTest::newRow("a font height beyond any screen")
            << replaced("Font.Height = -16", "Font.Height = -2147483648")
            << "Form9.dfm, строка 9, «Label1»: свойство «Font.Height»: высота шрифта -2147483648 вне пределов "
               "от -1000 до 1000.";
        QTest::newRow("missing end") << QByteArray(goodDescription).replace("  end\nend\n", "  end\n")
                                     << "Form9.dfm, строка 29: нет «end» у компонента «Form9».";
        QTest::newRow("unclosed string") << replaced("'Go'", "'Go")
                                         << "Form9.dfm, строка 25: строка не закрыта кавычкой.";
        QTest::newRow("number glued to a word") << replaced("Top = 8\n", "Top = 8px\n")
                                                << "Form9.dfm, строка 7: неверное число.";
        QTest::newRow("not a description") << QByteArray("hello") << "Form9.dfm, строка 1: описание должно "
                                                                     "начинаться с «object».";
        QTest::newRow("empty") << QByteArray() << "Form9.dfm, строка 1: описание должно начинаться с «object».";
    }

    void faultsAreNamed()
    {
        QFETCH(QByteArray, description);
        QFETCH(QString, message);
        try {
            TForm9 form(nullptr, std::string_view(description.constData(), std::size_t(description.size())));
            QFAIL("the description was accepted");
        } catch (const EReadError& error) {
            QCOMPARE(QString::fromStdString(error.Message()), message);
        }
    }

    void componentsAreFreedWithTheirOwner()
    {
        auto* form = new TForm9(nullptr, goodDescription);
        auto* owned = new TLabel(form);
        owned->SetName("Extra");
        QCOMPARE(form->FindComponent("Extra"), owned);
        delete owned;
        QCOMPARE(form->FindComponent("Extra"), nullptr);
        QCOMPARE(form->ComponentCount(), 3);
        delete form; // frees the three controls; ASan and valgrind see any leak
    }
};

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    Application->Initialize(); // registers the classes the descriptions name
    ReaderTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "reader_test.moc"
