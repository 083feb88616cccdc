/*
 * Turns a Sentence value and its particulars into the finished text shown to the user. A constant
 * table pairs each value with a wording, and Say finds the wording by value, then copies it out
 * with the placeholders filled in. Nothing is kept between calls.
 */
#include "Sentences.h"

#include <cstddef>
#include <iterator>

namespace vcl {

namespace {

// One row of the table; text points to a string literal, so it stays valid for the whole run.
struct Wording {
    Sentence sentence;
    const char* text;
};

// Rows are found by value, so their order is free. A Sentence without a row would make Say return
// an empty string. The %1 and %2 in a row must match the order in which callers pass the
// particulars.
constexpr Wording wordings[] = {
    {Sentence::DisplayUnset, "Не удалось открыть дисплей: переменная DISPLAY не задана."},
    {Sentence::X11Unreachable, "Не удалось открыть дисплей X11 «%1»."},
    {Sentence::X11Silent, "Дисплей X11 «%1» не отвечает."},
    {Sentence::WaylandUnreachable, "Не удалось подключиться к дисплею Wayland «%1»."},
    {Sentence::PlatformMissing, "Не удалось открыть дисплей: платформа «%1» не найдена."},
    {Sentence::PlatformFailed, "Не удалось открыть дисплей: платформа «%1» не запустилась."},
    {Sentence::PlatformWindowless,
     "Не удалось открыть дисплей: на платформе «%1» программа не может показать окно; нужны X11 (xcb) или Wayland."},
    {Sentence::ScreenTooShallow, "Экран с глубиной цвета %1 бит не поддерживается: нужно не меньше 16 бит."},
    {Sentence::WindowCannotBeShown, "Окно программы не может быть показано"},
    {Sentence::TooFewDescriptors, "Слишком мало файловых дескрипторов: разрешено %1, нужно не меньше %2 (ulimit -n)."},
    {Sentence::StackTooSmall, "Слишком мало памяти для стека: разрешено %1 КиБ, нужно не меньше %2 КиБ (ulimit -s)."},
    {Sentence::AddressSpaceTooSmall,
     "Не хватает памяти: программе разрешено %1 МиБ адресного пространства, нужно не меньше %2 МиБ (ulimit -v)."},
    {Sentence::ConnectionLost, "Соединение с X-сервером «%1» прервано; программа завершена."},
    {Sentence::DescriptorsExhausted, "Все файловые дескрипторы заняты (ulimit -n); программа завершена."},
    {Sentence::OutOfMemoryInAction, "Не хватает памяти: действие не выполнено."},
    {Sentence::PasteTooLong, "Текст не вставлен: для такого длинного текста не хватает памяти."},
    {Sentence::PasteUnfinished, "Текст не вставлен: программа, из которой он скопирован, не передала его целиком."},
    {Sentence::WindowNotMade, "Не удалось создать окно."},
    {Sentence::ControlNotMade, "Не удалось создать окно элемента управления."},
    {Sentence::CloseBox, "Закрыть"},
    {Sentence::ScaleFactorDropped,
     "Масштаб QT_SCALE_FACTOR=«%1» не годится (нужно число от 0.5 до 8); окно показано в обычном масштабе."},
    {Sentence::DpiDropped,
     "Разрешение экрана %1 точек на дюйм (Xft.dpi) не годится (нужно от 48 до 768); окно показано в обычном масштабе."},
    {Sentence::SessionBusSilent,
     "Шина сеанса D-Bus не отвечает: программа работает без неё, без экранного диктора и уведомлений."},
    {Sentence::AccessibilityBusSilent,
     "Шина специальных возможностей (AT-SPI) не отвечает: программа работает без экранного диктора."},
};

} // namespace

String Say(Sentence sentence, std::initializer_list<String> particulars)
{
    const char* text = "";
    for (const Wording& wording : wordings)
        if (wording.sentence == sentence)
            text = wording.text;
    // In one pass, so that a particular that holds "%2" stays as it is.
    String said;
    for (const char* at = text; *at; ++at) {
        // The digit gives a zero-based index, so "%2" becomes 1; anything else gets
        // particulars.size(), which means no placeholder. A "%" at the very end is harmless, as
        // at[1] is then the terminating null.
        const std::size_t index = at[0] == '%' && at[1] >= '1' && at[1] <= '9' ? static_cast<std::size_t>(at[1] - '1') : particulars.size();
        // With one particular, "%2" has index 1, which is not below 1, so it is copied as written.
        if (index < particulars.size()) {
            said += *std::next(particulars.begin(), static_cast<std::ptrdiff_t>(index));
            // Skips the digit; the loop's own step skips the "%".
            ++at;
        } else {
            said += *at;
        }
    }
    return said;
}

} // namespace vcl
