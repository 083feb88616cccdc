#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The narrow string of the class library: UTF-8 text.
using String = std::string;

// Base of every error the library and its programs raise; carries the text the
// application object shows in its error box.
class Exception {
public:
    explicit Exception(String Message);
    virtual ~Exception() = default;

    const String& Message() const { return message_; }

private:
    String message_;
};

// What is wrong with a text that a conversion refuses.
enum TConvertErrorKind {
    ceEmpty,       // «Поле пусто: введите число.»
    ceNotANumber,  // «Значение «abc» — не число.», with hints
    ceOutOfRange,  // «Число «1E100» слишком велико по модулю.»
    ceOther,
};

// A text that is not a number, or a number out of range.
class EConvertError : public Exception {
public:
    explicit EConvertError(String Message)
        : Exception(std::move(Message))
    {
    }
    // Detail is what the message says after its subject («Поле», «Значение»,
    // «Число»): «: введите число.», ««abc» — не число.». Naming the text that
    // is no number: the application object then names the field that holds
    // it and gives it the focus back.
    EConvertError(TConvertErrorKind Kind, const String& Detail, std::string_view Text);

    TConvertErrorKind Kind() const { return kind_; }
    const std::optional<String>& Text() const { return text_; }

    // The message as it reads about the field of that accessible name:
    // «Поле «f (φ)»: значение «abc» — не число.»
    String InField(const String& Field) const;

private:
    TConvertErrorKind kind_ = ceOther;
    String detail_;
    std::optional<String> text_;
};

// The parts of the user's regional settings that number conversions use.
struct TFormatSettings {
    String DecimalSeparator;
};

// The user's settings, read once from the system locale (LC_ALL, LC_NUMERIC, LANG).
const TFormatSettings& FormatSettings();

// Reads a whole text as a number: blanks around it, an optional sign, digits with
// at most one decimal separator, an optional exponent. Anything else, the empty
// text included, raises EConvertError naming the text.
long double StrToFloat(std::string_view Text);
long double StrToFloat(std::string_view Text, const TFormatSettings& Settings);

String IntToStr(int Value);

// «Text» for an error message, cut short where the text is long.
String ShortQuoted(std::string_view Text);

enum TFloatFormat {
    // Fixed point with Digits decimals; scientific once the integer part has
    // more than Precision digits.
    ffFixed,
};

String FloatToStrF(long double Value, TFloatFormat Format, int Precision, int Digits);
String FloatToStrF(long double Value, TFloatFormat Format, int Precision, int Digits,
                   const TFormatSettings& Settings);
