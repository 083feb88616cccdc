// One press of «Вычислить» through the window's own handler: the field texts
// in, the label texts out, under the user's decimal separator. On the null
// backend: no display, and the window is never shown.

#include "ui/Unit1.h"

#include "RowName.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <string_view>

namespace {

// The rows are written with a comma; the handler reads the user's separator.
std::string local(const std::string& text)
{
    std::string result;
    for (const char c : text)
        result += c == ',' ? FormatSettings().DecimalSeparator : std::string(1, c);
    return result;
}

struct Press {
    const char* name;
    const char* phi;
    const char* theta;
    const char* branch; // Label8
    const char* rez;    // Label6
};

// Each text below that is exactly a dyadic fraction (5 + 2^-22 + 2^-58, …)
// lies just past the midpoint of two floats: read in extended precision and
// narrowed, it rounds away from the midpoint; read in double it would land on
// the midpoint and round to even, onto the bound.
const Press presses[] = {
    {"default texts", "1,3", "1", "1", "2,9739"},
    {"phi zero", "0", "1", "1", "3,0986"},
    {"sign of phi enters branch 1", "-1,3", "1", "1", "3,2095"},
    {"branch 2", "6", "1", "2", "4,2341"},
    {"upper bound inclusive", "7,5", "1", "2", "4,6959"},
    {"negative theta, sign enters branch 2", "6", "-1", "2", "4,3175"},
    {"both negative", "-6", "-1", "2", "4,3175"},
    {"lower bound excluded", "5", "1", "0", "Нет значения!"},
    {"lower bound excluded, negative phi", "-5", "1", "0", "Нет значения!"},
    {"lower bound excluded, fractions", "2,5", "0,5", "0", "Нет значения!"},
    {"narrowing lifts phi over 5 theta", "0,3", "0,06", "2", "-17,8148"},
    {"narrowing rounds phi onto 5 theta", "4,9999999", "1", "0", "Нет значения!"},
    {"just below the lower bound", "4,999999", "1", "1", "2,4987"},
    {"just above the upper bound", "7,5000005", "1", "0", "Нет значения!"},
    {"above the upper bound", "8", "1", "0", "Нет значения!"},
    {"both zero", "0", "0", "0", "Нет значения!"},
    {"theta zero", "1", "0", "0", "Нет значения!"},
    {"blanks around numbers", " 8 ", "\t1 ", "0", "Нет значения!"},
    {"a byte-order mark at either end is a blank", "\uFEFF1,3", "1\uFEFF", "1", "2,9739"},
    {"logarithm of zero has no value", "0,28125", "0,052734375", "2", "Нет значения!"},
    {"extended read lifts phi over the lower bound",
     "5,0000002384185791050319469519536141888238489627838134765625", "1", "2", "3,8501"},
    {"extended read keeps phi under the lower bound",
     "4,9999997615814208949680530480463858111761510372161865234375", "1", "1", "2,4987"},
    {"extended read lifts phi over the upper bound",
     "7,5000002384185791050319469519536141888238489627838134765625", "1", "0", "Нет значения!"},
    {"extended read lifts 5 theta over phi",
     "5", "1,000000059604644776257986737988403547205962240695953369140625", "1", "2,4987"},
};

void PrintTo(const Press& p, std::ostream* out)
{
    *out << p.phi << " / " << p.theta;
}

void press(const std::string& phi, const std::string& theta)
{
    Form1->Edit3->SetText(phi);
    Form1->Edit1->SetText(theta);
    Form1->Button1Click(Form1->Button1);
}

// The labels as the window starts, before each test.
class Compute : public testing::Test {
protected:
    void SetUp() override
    {
        Form1->Label8->SetText("...");
        Form1->Label6->SetText("...");
    }
};

class Presses : public Compute, public testing::WithParamInterface<Press> {};

TEST_P(Presses, ShowBranchAndValue)
{
    const Press& p = GetParam();
    press(local(p.phi), local(p.theta));
    EXPECT_EQ(Form1->Label8->GetText(), p.branch);
    EXPECT_EQ(Form1->Label6->GetText(), local(p.rez));
}

INSTANTIATE_TEST_SUITE_P(Examples, Presses, testing::ValuesIn(presses), RowName());

// The rows are only as good as the separator they are read with.
TEST(Locale, RussianSettingsGiveAComma)
{
    const char* locale = std::getenv("LC_ALL");
    if (!locale || std::string_view(locale).substr(0, 5) != "ru_RU")
        GTEST_SKIP() << "not a Russian locale";
    EXPECT_EQ(FormatSettings().DecimalSeparator, ",");
}

TEST_F(Compute, NoValueIsReplacedByTheNextValue)
{
    press("8", "1");
    ASSERT_EQ(Form1->Label6->GetText(), "Нет значения!");
    press("6", "1");
    EXPECT_EQ(Form1->Label8->GetText(), "2");
    EXPECT_EQ(Form1->Label6->GetText(), local("4,2341"));
}

// A press that raises leaves both labels as the last good press left them:
// nothing is written before both fields are read.
TEST_F(Compute, AnErrorInEitherFieldLeavesBothLabels)
{
    struct Row {
        std::string phi;
        std::string theta;
        const char* message;
    };
    const Row rows[] = {
        {"abc", "1", "Значение «\u2068abc\u2069» — не число."},
        {"6", "abc", "Значение «\u2068abc\u2069» — не число."},
        {"6", "", "Поле пусто: введите число."},
        {"6", "1E100", "Число «\u20681E100\u2069» слишком велико по модулю."},
        {"1E100", "1", "Число «\u20681E100\u2069» слишком велико по модулю."},
        {"-1E39", "1", "Число «\u2068-1E39\u2069» слишком велико по модулю."},
        // Past even the extended range: the same words as past the single one.
        {"1E5000", "1", "Число «\u20681E5000\u2069» слишком велико по модулю."},
        {"1e20000", "1", "Число «\u20681e20000\u2069» слишком велико по модулю."},
        // A NUL, which a Windows field cannot hold, is held as U+FFFD by every field.
        {std::string("1\0" "5", 3), "1", "Значение «\u20681\uFFFD5\u2069» — не число."},
        {"1\uFEFF5", "1", "Значение «\u20681[U+FEFF]5\u2069» — не число."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.phi + " / " + row.theta);
        press(local("1,3"), "1");
        ASSERT_EQ(Form1->Label6->GetText(), local("2,9739"));
        try {
            press(local(row.phi), local(row.theta));
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.Message(), row.message);
        }
        EXPECT_EQ(Form1->Label8->GetText(), "1");
        EXPECT_EQ(Form1->Label6->GetText(), local("2,9739"));
    }
}

// Exponents of five digits, with the zeros that bring the value back, read as
// the short text of the same value, on every build.
TEST_F(Compute, LongExponentsReadAsTheShortText)
{
    const std::string zeros(20000, '0');
    struct Row {
        std::string phi;
        std::string theta;
        const char* shortPhi;
        const char* shortTheta;
    };
    const Row rows[] = {
        {"1", "1" + zeros + "e-20000", "1", "1"},
        {"0," + zeros.substr(0, 19990) + "6e+19991", "1", "6", "1"},
        {"-6" + zeros + "E-20000", "-1" + zeros + zeros + "e-40000", "-6", "-1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shortPhi + std::string(" / ") + row.shortTheta);
        press(local(row.shortPhi), local(row.shortTheta));
        const std::string branch = Form1->Label8->GetText();
        const std::string rez = Form1->Label6->GetText();
        press(local(row.phi), local(row.theta));
        EXPECT_EQ(Form1->Label8->GetText(), branch);
        EXPECT_EQ(Form1->Label6->GetText(), rez);
    }
}

// The window, made once for all tests; gtest's listing of the tests makes none.
class Window : public testing::Environment {
public:
    void SetUp() override
    {
        Application->Initialize();
        Application->CreateForm(Form1);
    }

    void TearDown() override { Application->Shutdown(); }
};

} // namespace

int main(int argc, char* argv[])
{
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new Window);
    return RUN_ALL_TESTS();
}
