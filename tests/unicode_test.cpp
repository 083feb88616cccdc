// The layer's Unicode table, made from Python's Unicode 14 data, against Qt
// 6.4's, which is Unicode 14 too: every code point, both questions.

#include "Text.h"

#include <QChar>

#include <gtest/gtest.h>

namespace {

// Blanks count as hidden too: U+00A0 is a Separator_Space.
bool hiddenForQt(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Other_PrivateUse:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Separator_Space:
        return true;
    default:
        return false;
    }
}

// The category decides first: U+0665 gives 5, but superscript two, a Number_Other, gives -1
// whatever digitValue() says.
int digitForQt(char32_t c)
{
    return QChar::category(c) == QChar::Number_DecimalDigit ? QChar::digitValue(c) : -1;
}

TEST(UnicodeTable, AgreesWithQtOnEveryCodePoint)
{
    int hiddenDiffer = 0;
    int digitsDiffer = 0;
    // Surrogates are included, as the table must answer for them too.
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        // The count rises only on a difference, and past five it goes on without printing, so a
        // wrong table does not flood the log.
        if (vcl::IsHiddenCharacter(c) != hiddenForQt(c) && ++hiddenDiffer <= 5)
            ADD_FAILURE() << "hidden differs at U+" << std::hex << static_cast<unsigned>(c);
        if (vcl::DecimalDigitValue(c) != digitForQt(c) && ++digitsDiffer <= 5)
            ADD_FAILURE() << "digit value differs at U+" << std::hex << static_cast<unsigned>(c);
    }
    EXPECT_EQ(hiddenDiffer, 0);
    EXPECT_EQ(digitsDiffer, 0);
}

} // namespace
