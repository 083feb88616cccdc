// The conformance suite: what every backend's peers promise (../../vcl/src/
// backend/Peers.h), each a row, on a form of its own, then the program's
// window rows (../Conformance.h), all through the backend's driver.

#include "Driver.h"

#include "../Conformance.h"
#include "../RowName.h"
#include "Backend.h"
#include "ui/Unit1.h"
#include "vcl/Published.h"
#include "vcl/StdCtrls.h"
#include "vcl/SysUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace conformance {

// The table is indexed by the enumerator's value, so its entries must stay in the order of
// Keystroke in Driver.h: Digit5 is 10, and entry 10 is "5". A key added to the enum without a name
// here reads past the end or shifts the names after it.
const char* nameOf(Keystroke key)
{
    static constexpr const char* names[] = {"Tab", "Shift+Tab", "Return", "the keypad's Enter", "Space", "Escape",
                                            "Home", "Right", "Delete", "1", "5", ".", ",", "the keypad's decimal key"};
    return names[static_cast<int>(key)];
}

// A row's values in a failure's message.
void PrintTo(const Paste& paste, std::ostream* out)
{
    *out << paste.name;
}
// Here nameOf is the overload for the Key of a table row, not the one above for the driver's
// Keystroke; the two enums are separate, and WindowKeys translates between them.
void PrintTo(const KeyPress& press, std::ostream* out)
{
    *out << conformance::nameOf(press.key) << " on " << press.control;
}

namespace {

// Not owned: main sets it before any test runs, and holds the object until RUN_ALL_TESTS has
// returned.
Driver* driver = nullptr;

// A row needs what the driver may lack: where it does, the row is skipped,
// saying what.
#define NEED(action, what)                                                                                          \
    do {                                                                                                            \
        if (!(action))                                                                                              \
            GTEST_SKIP() << "the backend's driver cannot " << (what);                                              \
        driver->Settle();                                                                                           \
    } while (false)

// Declares two variables in the caller's scope, so it cannot be wrapped in do/while as NEED is:
// READ(text, …) makes textRead and text. A name can thus serve once per scope, and the macro
// cannot be the lone body of an if or a for. It does not settle, so a NEED or a Settle has to come
// before it. Like NEED it returns from the enclosing function, which ends the whole test even from
// inside a loop. Only a missing value skips: a focus read as null is an answer.
#define READ(into, reading, what)                                                                                   \
    auto into##Read = (reading);                                                                                    \
    if (!into##Read)                                                                                                \
        GTEST_SKIP() << "the backend's driver cannot read " << (what);                                             \
    auto into = *into##Read

// A chain of five, in an order that is not the order the controls were made
// in, beside the label of one and two buttons: one counts its presses, one
// reads a field that holds no number.
const char* const chainDescription = R"(object Chain: TChain
  Left = 40
  Top = 40
  Width = 320
  Height = 200
  Caption = 'Проверка'
  Font.Height = -13
  object Label1: TLabel
    Left = 8
    Top = 8
    Caption = 'Подпись'
    FocusControl = EditA
  end
  object EditA: TEdit
    Left = 8
    Top = 30
    Width = 100
    Height = 24
    Text = '1,5'
    AccessibleName = 'A'
    TabOrder = 0
  end
  object EditB: TEdit
    Left = 8
    Top = 60
    Width = 100
    Height = 24
    Text = 'два'
    AccessibleName = 'B'
    TabOrder = 4
  end
  object EditC: TEdit
    Left = 8
    Top = 90
    Width = 100
    Height = 24
    Text = 'три'
    AccessibleName = 'C'
    TabOrder = 2
  end
  object Fails: TButton
    Left = 120
    Top = 30
    Width = 90
    Height = 25
    Caption = 'Ошибка'
    TabOrder = 1
    OnClick = FailsClick
  end
  object Counts: TButton
    Left = 120
    Top = 60
    Width = 90
    Height = 25
    Caption = 'Счёт'
    TabOrder = 3
    OnClick = CountsClick
  end
end
)";

// The form for the peers' rows, built from the description above. Tests rely on its values: the
// tab orders, the texts of the fields, and which button raises.
class TChain : public TForm {
public:
    // The initialisers run before the constructor's body, so the pointers that ReadDescription
    // sets there are not overwritten.
    TLabel* Label1 = nullptr;
    TEdit* EditA = nullptr;
    TEdit* EditB = nullptr;
    TEdit* EditC = nullptr;
    TButton* Fails = nullptr;
    TButton* Counts = nullptr;
    int presses = 0;

    // EditB holds «два», which is not a number, so StrToFloat raises; nothing here catches it, and
    // the error leaves the handler for the layer to deal with.
    void FailsClick(TObject* /*Sender*/) { StrToFloat(EditB->GetText()); }
    void CountsClick(TObject* /*Sender*/) { ++presses; }

    explicit TChain(TComponent* Owner)
        : TForm(Owner)
    {
        // Ties the names in the text to members of this class. The strings must match the object
        // names and the OnClick values of the description, so a control renamed in one place has
        // to be renamed in both.
        ReadDescription(chainDescription,
                        TPublishedOf<TChain>(*this, "TChain")
                            .Field("Label1", &TChain::Label1)
                            .Field("EditA", &TChain::EditA)
                            .Field("EditB", &TChain::EditB)
                            .Field("EditC", &TChain::EditC)
                            .Field("Fails", &TChain::Fails)
                            .Field("Counts", &TChain::Counts)
                            .Method("FailsClick", &TChain::FailsClick)
                            .Method("CountsClick", &TChain::CountsClick),
                        "Chain.dfm");
    }
};

// Keeps two kinds of nothing apart: no value means that the driver cannot tell the focus, a null
// pointer that no control has it. Either becomes a text, so it can stand in a list of names and
// show up in a failure.
String nameOf(std::optional<const TControl*> control)
{
    if (!control)
        return "(unknown)";
    return *control ? (*control)->Name() : String("(none)");
}

// Gives each test a form of its own, shown and active, so neither focus nor text nor counts carry
// over from one test to the next.
class Peers : public testing::Test {
protected:
    void SetUp() override
    {
        Application->CreateForm(form); // the main form, whose errors name their field
        // A count rather than a flag, so that a closing reported twice is seen.
        form->SetOnClosed([this] { ++closings; });
        form->Show();
        driver->Settle();
        // A failure here keeps the test's body from running, but TearDown still runs and deletes
        // the form.
        ASSERT_TRUE(driver->WaitUntilActive(*form));
        // Drops the boxes kept so far, so that a test counts only those it caused.
        driver->TakeErrorBoxes();
    }

    void TearDown() override
    {
        delete form;
        // Lets the toolkit finish with the deleted window before the next test makes its own.
        driver->Settle();
    }

    // Gives the focus through the layer, not by the user's input, and settles so that the keys
    // that follow reach this control.
    void focus(const TControl& control)
    {
        control.Peer().TakeFocus();
        driver->Settle();
    }

    TChain* form = nullptr;
    int closings = 0;
};

// By TabOrder the chain is EditA 0, Fails 1, EditC 2, Counts 3, EditB 4. Five steps from EditA
// therefore visit the other four and come back to it, which shows that the chain wraps.
TEST_F(Peers, TabAndShiftTabGoRoundTheChainInItsOrder)
{
    focus(*form->EditA);
    const std::vector<String> forward{"Fails", "EditC", "Counts", "EditB", "EditA"};
    std::vector<String> reached;
    for (std::size_t i = 0; i < forward.size(); ++i) {
        NEED(driver->Press(Keystroke::Tab), "press Tab");
        reached.push_back(nameOf(driver->Focused(*form)));
    }
    EXPECT_EQ(reached, forward);
    // The first loop ended on EditA, so the way back starts from the same control.
    reached.clear();
    for (std::size_t i = 0; i < forward.size(); ++i) {
        NEED(driver->Press(Keystroke::ShiftTab), "press Shift+Tab");
        reached.push_back(nameOf(driver->Focused(*form)));
    }
    EXPECT_EQ(reached, (std::vector<String>{"EditB", "Counts", "EditC", "Fails", "EditA"}));
}

TEST_F(Peers, AFieldReachedByTabHasItsWholeTextSelected)
{
    focus(*form->EditA);
    // The first Tab reaches the button Fails, the second the field EditC.
    NEED(driver->Press(Keystroke::Tab), "press Tab");
    NEED(driver->Press(Keystroke::Tab), "press Tab");
    READ(selected, driver->SelectedText(*form->EditC), "a field's selection");
    EXPECT_EQ(selected, "три");
    // And so does the field the layer gives the focus to.
    focus(*form->EditB);
    READ(again, driver->SelectedText(*form->EditB), "a field's selection");
    EXPECT_EQ(again, "два");
}

class Pastes : public Peers, public testing::WithParamInterface<Paste> {};

TEST_P(Pastes, KeepTheFirstLineOrCell)
{
    const Paste& paste = GetParam();
    form->EditA->SetText(paste.before);
    focus(*form->EditA);
    // A field may have its whole text selected when it gets the focus, and a paste would then
    // replace it all. Home drops the selection and puts the cursor at the start, from where the
    // presses of Right bring it to the row's position.
    NEED(driver->Press(Keystroke::Home), "press Home");
    for (int i = 0; i < paste.cursor; ++i)
        NEED(driver->Press(Keystroke::Right), "press Right");
    NEED(driver->Paste(paste.pasted), "paste");
    READ(text, driver->TextOf(*form->EditA), "a field's text");
    // What the toolkit shows and what the layer returns are checked apart, as either could be left
    // behind by the paste.
    EXPECT_EQ(text, paste.after);
    EXPECT_EQ(form->EditA->GetText(), paste.after);
}

INSTANTIATE_TEST_SUITE_P(Peers, Pastes, testing::ValuesIn(pastes), RowName());

// The focus has selected the whole of «1,5», so an empty paste that replaced the selection would
// leave the field empty.
TEST_F(Peers, AnEmptyPasteKeepsTheSelection)
{
    focus(*form->EditA);
    NEED(driver->Paste(""), "paste");
    READ(text, driver->TextOf(*form->EditA), "a field's text");
    EXPECT_EQ(text, "1,5");
}

TEST_F(Peers, TheKeypadsDecimalKeyTypesTheSeparator)
{
    form->EditA->SetText("");
    focus(*form->EditA);
    for (Keystroke key : {Keystroke::Digit1, Keystroke::KeypadDecimal, Keystroke::Digit5, Keystroke::Point, Keystroke::Comma})
        NEED(driver->Press(key), String("press ") + nameOf(key));
    READ(text, driver->TextOf(*form->EditA), "a field's text");
    // Only the keypad's key is turned into the separator; the point and the comma stay as typed.
    // With a comma as separator the field ends as "1,5.,".
    EXPECT_EQ(text, "1" + FormatSettings().DecimalSeparator + "5.,");
}

TEST_F(Peers, ReturnEnterAndEscapeInAFieldPressNothing)
{
    // Any button pressed by these keys would leave a trace: Fails an error box, since EditB holds
    // no number, and Counts a higher count.
    focus(*form->EditB);
    for (Keystroke key : {Keystroke::Return, Keystroke::KeypadEnter, Keystroke::Escape})
        NEED(driver->Press(key), String("press ") + nameOf(key));
    READ(boxes, driver->TakeErrorBoxes(), "error boxes");
    EXPECT_TRUE(boxes.empty()) << "a press of «Ошибка»";
    EXPECT_EQ(form->presses, 0);
    EXPECT_EQ(closings, 0);
    EXPECT_TRUE(form->Visible());
}

TEST_F(Peers, SpaceReturnAndTheKeypadsEnterPressAButtonAndEscapeDoesNot)
{
    focus(*form->Counts);
    for (Keystroke key : {Keystroke::Space, Keystroke::Return, Keystroke::KeypadEnter})
        NEED(driver->Press(key), String("press ") + nameOf(key));
    // One press for each of the three keys; a key that pressed twice, or not at all, would change
    // the sum.
    EXPECT_EQ(form->presses, 3);
    NEED(driver->Press(Keystroke::Escape), "press Escape");
    EXPECT_EQ(form->presses, 3);
    EXPECT_EQ(closings, 0);
    EXPECT_TRUE(form->Visible());
}

TEST_F(Peers, ALabelsFittingSizeHoldsItsText)
{
    for (const char* text : {"Подпись", "Гораздо более длинная подпись, Ш и W", "1"}) {
        form->Label1->SetText(text);
        driver->Settle();
        READ(extent, driver->TextExtent(*form->Label1), "the size of a label's text");
        // At least, not exactly: the label may be larger than its text. The texts go from short to
        // long to short, so the size has to follow a text that grows.
        EXPECT_GE(form->Label1->Width(), extent.width) << text;
        EXPECT_GE(form->Label1->Height(), extent.height) << text;
        READ(shown, driver->TextOf(*form->Label1), "a label's text");
        EXPECT_EQ(shown, text);
    }
}

TEST_F(Peers, AFormIsClosedOnceByCloseAndOnceByTheWindowSystem)
{
    form->Close();
    // The second Close meets a form already closed and must not be reported again.
    form->Close();
    driver->Settle();
    EXPECT_EQ(closings, 1);
    EXPECT_FALSE(form->Visible());
    form->Show();
    driver->Settle();
    ASSERT_TRUE(driver->WaitUntilActive(*form));
    NEED(driver->CloseByWindowSystem(*form), "close a window as the window system does");
    // One closing from Close and one from the window system, after the form was shown again
    // between them.
    EXPECT_EQ(closings, 2);
    EXPECT_FALSE(form->Visible());
}

TEST_F(Peers, TheClientAreaScrollsOverTheWholeExtent)
{
    // Makes the form smaller than its contents, so that there is something to scroll.
    form->SetBounds(form->Left(), form->Top(), 120, 90);
    driver->Settle();
    READ(scrollable, driver->ScrollableSize(*form), "how far a window's client area scrolls");
    int width = 0;
    int height = 0;
    // These two reach furthest: Counts to the right, 120 + 90 = 210, and EditC downwards, 90 + 24
    // = 114, in the description's units. The sums use the bounds the controls have now.
    for (const TControl* control : {static_cast<const TControl*>(form->EditC), static_cast<const TControl*>(form->Counts)}) {
        width = std::max(width, control->Left() + control->Width());
        height = std::max(height, control->Top() + control->Height());
    }
    EXPECT_GE(scrollable.width, width);
    EXPECT_GE(scrollable.height, height);
}

// The core names the field in the box and gives it the focus back, its text
// selected for typing anew; the program goes on.
TEST_F(Peers, AnErrorInAHandlerGoesToAModalBoxAndTheProgramGoesOn)
{
    // Starts in another field than the one at fault, so that finding the focus in EditB afterwards
    // shows that it was moved there.
    focus(*form->EditA);
    NEED(driver->Click(*form->Fails), "click a button");
    READ(boxes, driver->TakeErrorBoxes(), "error boxes");
    // Fatal on failure, because the lines below index the first box.
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].title, Application->Title());
    EXPECT_NE(boxes[0].message.find("Поле «B»"), String::npos) << boxes[0].message;
    // No value means that the driver cannot tell, which is not counted as a failure.
    if (boxes[0].modal)
        EXPECT_TRUE(*boxes[0].modal);
    READ(focused, driver->Focused(*form), "the focus");
    EXPECT_EQ(nameOf(focused), "EditB");
    READ(selected, driver->SelectedText(*form->EditB), "a field's selection");
    EXPECT_EQ(selected, "два");
    NEED(driver->Click(*form->Counts), "click a button");
    EXPECT_EQ(form->presses, 1);
    EXPECT_TRUE(form->Visible());
}

// The program's window, as it opens.
class Window : public testing::Test {
protected:
    // The same steps as for Peers, on the program's own form, which is reached through the global
    // Form1.
    void SetUp() override
    {
        Application->CreateForm(Form1);
        Form1->Show();
        driver->Settle();
        ASSERT_TRUE(driver->WaitUntilActive(*Form1));
        driver->TakeErrorBoxes();
        closed = false;
        Form1->SetOnClosed([this] { closed = true; });
    }

    void TearDown() override
    {
        delete Form1;
        // The global outlives the fixture, so it must not keep pointing at the deleted form.
        Form1 = nullptr;
        driver->Settle();
    }

    // The expected result is written with a decimal comma, and the window's fields are read with
    // the user's separator, so rows that compute need this locale.
    static bool commaLocale() { return FormatSettings().DecimalSeparator == ","; }

    // The result of the lookup is neither checked nor converted with a check: name must be that of
    // a control on Form1.
    TControl& control(const char* name) { return *static_cast<TControl*>(Form1->FindComponent(name)); }

    bool closed = false;
};

TEST_F(Window, TabGoesRoundItsChain)
{
    // The first entry is the focus as the window opens, before any key, so one press fewer than
    // there are entries completes the list.
    std::vector<String> reached{nameOf(driver->Focused(*Form1))};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i) {
        NEED(driver->Press(Keystroke::Tab), "press Tab");
        reached.push_back(nameOf(driver->Focused(*Form1)));
    }
    EXPECT_EQ(reached, std::vector<String>(std::begin(tabOrder), std::end(tabOrder)));
}

class WindowKeys : public Window, public testing::WithParamInterface<KeyPress> {};

TEST_P(WindowKeys, DoWhatTheyDo)
{
    if (!commaLocale())
        GTEST_SKIP() << "needs a locale whose decimal separator is a comma";
    const KeyPress& press = GetParam();
    control(press.control).Peer().TakeFocus();
    driver->Settle();
    // Translates the row's key for the driver. Whatever is not one of the three named becomes
    // Escape, so a new Key in the tables needs a branch here.
    const Keystroke key = press.key == conformance::Key::Return        ? Keystroke::Return
                    : press.key == conformance::Key::KeypadEnter ? Keystroke::KeypadEnter
                    : press.key == conformance::Key::Space       ? Keystroke::Space
                                                                 : Keystroke::Escape;
    NEED(driver->Press(key), String("press ") + nameOf(key));
    const bool computed = press.effect == Effect::Computes;
    // A key that does not compute must leave the labels at the "..." they open with, whether it
    // closes the window or does nothing.
    EXPECT_EQ(Form1->Label8->GetText(), computed ? computedBranch : "...");
    EXPECT_EQ(Form1->Label6->GetText(), computed ? computedRez : "...");
    EXPECT_EQ(closed, press.effect == Effect::Closes);
}

INSTANTIATE_TEST_SUITE_P(Window, WindowKeys, testing::ValuesIn(keys), [](const testing::TestParamInfo<KeyPress>& info) {
    std::string name = std::string(conformance::nameOf(info.param.key)) + " on " + info.param.control + " " +
                       conformance::nameOf(info.param.effect);
    // gtest takes only letters, digits and underscores in a test's name, so "Space on Button1"
    // becomes "Space_on_Button1". The cast is needed because isalnum is undefined for negative
    // values of char.
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
});

class WindowPastes : public Window, public testing::WithParamInterface<Paste> {};

// The same rows as for Peers, now in a field of the program's window; here only the text the layer
// returns is compared.
TEST_P(WindowPastes, KeepTheFirstLineOrCell)
{
    const Paste& paste = GetParam();
    Form1->Edit3->SetText(paste.before);
    Form1->Edit3->Peer().TakeFocus();
    driver->Settle();
    NEED(driver->Press(Keystroke::Home), "press Home");
    for (int i = 0; i < paste.cursor; ++i)
        NEED(driver->Press(Keystroke::Right), "press Right");
    NEED(driver->Paste(paste.pasted), "paste");
    EXPECT_EQ(Form1->Edit3->GetText(), paste.after);
}

INSTANTIATE_TEST_SUITE_P(Window, WindowPastes, testing::ValuesIn(pastes), RowName());

TEST_F(Window, ComputeShowsTheBranchAndRez)
{
    if (!commaLocale())
        GTEST_SKIP() << "needs a locale whose decimal separator is a comma";
    // Nothing is typed first: the result expected is that of the texts the window opens with. The
    // labels are then read through the driver, as the toolkit shows them.
    NEED(driver->Click(*Form1->Button1), "click a button");
    READ(branch, driver->TextOf(*Form1->Label8), "a label's text");
    READ(rez, driver->TextOf(*Form1->Label6), "a label's text");
    EXPECT_EQ(branch, computedBranch);
    EXPECT_EQ(rez, computedRez);
}

TEST_F(Window, ExitClosesIt)
{
    NEED(driver->Click(*Form1->Button2), "click a button");
    // NEED has settled after the click, so a closing that the toolkit delivers late has arrived by
    // now.
    EXPECT_TRUE(closed);
}

} // namespace

} // namespace conformance

int main(int argc, char** argv)
{
    // Declared first, so the driver is destroyed only after all the tests have run.
    std::unique_ptr<conformance::Driver> made = conformance::MakeDriver();
    conformance::driver = made.get();
    // Has to come before Application->Initialize, since a driver may bring up a toolkit of its own
    // for the layer to find. It gets argc by reference and so can take out arguments before gtest
    // reads them.
    made->Start(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    Application->Initialize();
    return RUN_ALL_TESTS();
}
