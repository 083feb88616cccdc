// The window on the Win32 backend, in-process under Wine: geometry, texts,
// fonts, the keys and pastes every backend handles alike (Conformance.h), a
// press, the error box and the labels kept, the scroll bars, the picture
// drawn in full colour and in 236, what screen readers hear. Keys are posted
// to the focused control and the queue run as the program's loop runs it,
// through IsDialogMessage.

#include "Conformance.h"
#include "RowName.h"
#include "ui/Unit1.h"
#include "vcl/Jpeg.h"

#include "Win32Peers.h"

#include <gtest/gtest.h>

#include <oleacc.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>
#include <thread>
#include <utility>

using vcl::win32::Scaled;
using vcl::win32::WindowOf;

namespace conformance {

void PrintTo(const Paste& paste, std::ostream* out)
{
    *out << paste.name;
}

void PrintTo(const KeyPress& press, std::ostream* out)
{
    *out << nameOf(press.key) << " on " << press.control;
}

} // namespace conformance

namespace {

std::string textOf(HWND window)
{
    wchar_t text[512] = {};
    const int length = GetWindowTextW(window, text, 512);
    return vcl::win32::Narrow(text, static_cast<std::size_t>(length));
}

HWND top()
{
    return WindowOf(*Form1);
}

// Runs the queue as the program's message loop does, until it is empty.
void runQueue()
{
    for (int round = 0; round < 3; ++round) {
        vcl::win32::RunQueue();
        Sleep(10);
    }
}

// A key pressed and released in the control with the focus; `extended` for
// the keys that the keyboard sends with the extended prefix, such as the
// keypad's Enter.
void key(WORD virtualKey, bool extended = false)
{
    HWND focus = GetFocus();
    const LPARAM prefix = extended ? 1 << 24 : 0;
    PostMessageW(focus, WM_KEYDOWN, virtualKey, 1 | prefix);
    PostMessageW(focus, WM_KEYUP, virtualKey, static_cast<LPARAM>(0xC0000001u) | prefix);
    runQueue();
}

TControl* control(const char* name)
{
    return static_cast<TControl*>(Form1->FindComponent(name));
}

bool wholeTextSelected(HWND edit)
{
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return start == 0 && end == static_cast<DWORD>(GetWindowTextLengthW(edit));
}

void setText(TEdit* edit, const char* text)
{
    SetWindowTextW(WindowOf(*edit), vcl::win32::Wide(text).c_str());
}

void pressCompute()
{
    SendMessageW(WindowOf(*Form1->Button1), BM_CLICK, 0, 0);
    runQueue();
}

// Closes the error box from another thread once it shows; Text() waits for
// that and gives the box's text, without the marks that isolate a quote.
class BoxCloser {
public:
    BoxCloser()
        : thread_([this] { closeWhenShown(); })
    {
    }

    ~BoxCloser()
    {
        if (thread_.joinable())
            thread_.join();
    }

    std::string Text()
    {
        if (thread_.joinable())
            thread_.join();
        std::string text = text_;
        for (const char* mark : {"\u2068", "\u2069"})
            for (std::size_t at; (at = text.find(mark)) != std::string::npos;)
                text.erase(at, std::char_traits<char>::length(mark));
        return text;
    }

private:
    void closeWhenShown()
    {
        for (int i = 0; i < 500; ++i) {
            HWND box = FindWindowW(L"#32770", nullptr);
            if (box && IsWindowVisible(box)) {
                EnumChildWindows(box, &BoxCloser::readStatic, reinterpret_cast<LPARAM>(this));
                PostMessageW(box, WM_COMMAND, IDOK, 0);
                return;
            }
            Sleep(20);
        }
    }

    static BOOL CALLBACK readStatic(HWND child, LPARAM self)
    {
        wchar_t name[16] = {};
        GetClassNameW(child, name, 16);
        const std::string text = textOf(child);
        if (lstrcmpiW(name, L"Static") == 0 && !text.empty())
            reinterpret_cast<BoxCloser*>(self)->text_ = text;
        return TRUE;
    }

    std::string text_;
    std::thread thread_;
};

class Window : public testing::Test {
protected:
    void SetUp() override
    {
        Application->Initialize();
        Application->CreateForm(Form1);
        Form1->Show();
        runQueue();
    }

    void TearDown() override { Application->Shutdown(); }
};

TEST_F(Window, OpensAsDesignedCentredWithTheFieldsFilled)
{
    RECT outer{};
    GetWindowRect(top(), &outer);
    if (const char* dpi = std::getenv("EXPECTED_DPI")) { // at-dpi.sh's
        EXPECT_EQ(vcl::win32::Dpi(), std::atoi(dpi));
    }
    // In the screen's dots: the design's 421 × 251 at 96 to the inch, scaled.
    EXPECT_EQ(outer.right - outer.left, Scaled(421));
    EXPECT_EQ(outer.bottom - outer.top, Scaled(251));
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    EXPECT_NEAR(outer.left, (screenWidth - Scaled(421)) / 2, 1);
    EXPECT_NEAR(outer.top, (screenHeight - Scaled(251)) / 2, 1);
    const LONG style = GetWindowLongW(top(), GWL_STYLE);
    EXPECT_TRUE(style & WS_THICKFRAME) << "sizeable";
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_TRUE(style & WS_MAXIMIZEBOX);
    EXPECT_EQ(textOf(top()), "ЛР№ 2. Пример 2.1. Ветвления.");
    EXPECT_EQ(textOf(WindowOf(*Form1->Edit3)), "1,3");
    EXPECT_EQ(textOf(WindowOf(*Form1->Edit1)), "1");
    EXPECT_EQ(textOf(WindowOf(*Form1->Button1)), "Вычислить");
    EXPECT_EQ(textOf(WindowOf(*Form1->Button2)), "Выход");
    EXPECT_EQ(textOf(WindowOf(*Form1->Label6)), "...");
    // The focus in φ's field, its text selected.
    EXPECT_EQ(GetFocus(), WindowOf(*Form1->Edit3));
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(WindowOf(*Form1->Edit3), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 3u);
    // The labels sit where designed and do not overlap the fields.
    RECT label{};
    RECT field{};
    GetWindowRect(WindowOf(*Form1->Label3), &label);
    GetWindowRect(WindowOf(*Form1->Edit3), &field);
    EXPECT_LE(label.right, field.left);
}

TEST_F(Window, FontsAreTheDesignsWithCyrillic)
{
    struct Row {
        TControl* control;
        LONG height;
        bool bold;
    };
    for (const Row& row : {Row{Form1->Label3, -16, true}, Row{Form1->Edit3, -16, true}, Row{Form1->Button1, -11, false}}) {
        SCOPED_TRACE(row.control->Name());
        auto* font = reinterpret_cast<HFONT>(SendMessageW(WindowOf(*row.control), WM_GETFONT, 0, 0));
        ASSERT_NE(font, nullptr);
        LOGFONTW description{};
        GetObjectW(font, sizeof description, &description);
        const std::string asked = vcl::win32::Narrow(description.lfFaceName, wcslen(description.lfFaceName));
        if (row.control == Form1->Edit3 && !std::getenv("EXPECTED_FACE")) {
            // Where the design's face is missing, a field asks for a stand-in.
            EXPECT_TRUE(asked == row.control->Font().Name || asked == "Tahoma" || asked == "DejaVu Sans") << asked;
        } else {
            EXPECT_EQ(asked, row.control->Font().Name);
        }
        EXPECT_EQ(description.lfHeight, Scaled(row.height));
        EXPECT_EQ(description.lfWeight >= FW_BOLD, row.bold);
        // The face the font mapper chose has Cyrillic.
        HDC dc = GetDC(WindowOf(*row.control));
        HGDIOBJ previous = SelectObject(dc, font);
        wchar_t face[LF_FACESIZE] = {};
        GetTextFaceW(dc, LF_FACESIZE, face);
        const std::string chosen = vcl::win32::Narrow(face, wcslen(face));
        SCOPED_TRACE(chosen);
        if (const char* expected = std::getenv("EXPECTED_FACE")) { // with-wine-fonts.sh's
            EXPECT_EQ(chosen, expected);
        }
        WORD glyph = 0;
        EXPECT_EQ(GetGlyphIndicesW(dc, L"Ж", 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS), 1u);
        EXPECT_NE(glyph, 0xFFFF);
        SelectObject(dc, previous);
        ReleaseDC(WindowOf(*row.control), dc);
    }
}

TEST_F(Window, TabGoesThroughPhiComputeExitTheta)
{
    for (const char* name : conformance::tabOrder) {
        HWND window = WindowOf(*control(name));
        ASSERT_EQ(GetFocus(), window) << name;
        if (dynamic_cast<TEdit*>(control(name))) {
            EXPECT_TRUE(wholeTextSelected(window)) << name;
        }
        key(VK_TAB);
    }
}

class Keys : public Window, public testing::WithParamInterface<conformance::KeyPress> {};

TEST_P(Keys, DoWhatTheyDoOnEveryBackend)
{
    using conformance::Effect;
    using conformance::Key;
    const conformance::KeyPress& press = GetParam();
    SetFocus(WindowOf(*control(press.control)));
    runQueue();
    ASSERT_EQ(GetFocus(), WindowOf(*control(press.control)));
    switch (press.key) {
    case Key::Return:
        key(VK_RETURN);
        break;
    case Key::KeypadEnter:
        key(VK_RETURN, true);
        break;
    case Key::Space:
        key(VK_SPACE);
        break;
    case Key::Escape:
        key(VK_ESCAPE);
        break;
    }
    const bool computed = press.effect == Effect::Computes;
    EXPECT_EQ(textOf(WindowOf(*Form1->Label8)), computed ? conformance::computedBranch : "...");
    EXPECT_EQ(textOf(WindowOf(*Form1->Label6)), computed ? conformance::computedRez : "...");
    EXPECT_EQ(Form1->Visible(), press.effect != Effect::Closes);
}

std::string keyPressName(const testing::TestParamInfo<conformance::KeyPress>& row)
{
    std::string name = std::string(conformance::nameOf(row.param.key)) + " on " + row.param.control + " " +
                       conformance::nameOf(row.param.effect);
    for (char& c : name)
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Conformance, Keys, testing::ValuesIn(conformance::keys), keyPressName);

// The keypad's decimal key types the separator of the regional settings,
// whatever the keyboard layout gives for it.
TEST_F(Window, TheKeypadDecimalKeyTypesTheUsersSeparator)
{
    SendMessageW(WindowOf(*Form1->Edit3), EM_SETSEL, 0, -1);
    std::string expected;
    for (const conformance::Typing& typing : conformance::typing) {
        expected += typing.text ? typing.text : FormatSettings().DecimalSeparator;
        switch (typing.key) {
        case conformance::Typed::Digit1:
            key('1');
            break;
        case conformance::Typed::KeypadDecimal:
            key(VK_DECIMAL);
            break;
        case conformance::Typed::Digit5:
            key('5');
            break;
        case conformance::Typed::Point:
            key(VK_OEM_PERIOD);
            break;
        case conformance::Typed::Comma:
            key(VK_OEM_COMMA);
            break;
        }
    }
    EXPECT_EQ(Form1->Edit3->GetText(), expected);
}

class Pastes : public Window, public testing::WithParamInterface<conformance::Paste> {};

TEST_P(Pastes, KeepTheFirstLineOrCell)
{
    const conformance::Paste& paste = GetParam();
    HWND field = WindowOf(*Form1->Edit3);
    const std::wstring copied = vcl::win32::Wide(paste.pasted);
    ASSERT_TRUE(OpenClipboard(field));
    EmptyClipboard();
    const std::size_t bytes = (copied.size() + 1) * sizeof(wchar_t);
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(data), copied.c_str(), bytes);
    GlobalUnlock(data);
    SetClipboardData(CF_UNICODETEXT, data);
    CloseClipboard();
    setText(Form1->Edit3, paste.before);
    SendMessageW(field, EM_SETSEL, paste.cursor, paste.cursor);
    SendMessageW(field, WM_PASTE, 0, 0);
    EXPECT_EQ(Form1->Edit3->GetText(), paste.after);
}

INSTANTIATE_TEST_SUITE_P(Conformance, Pastes, testing::ValuesIn(conformance::pastes), RowName());

// An empty clipboard pastes nothing: the selection stays, text and all.
TEST_F(Window, APasteOfNoTextKeepsTheSelection)
{
    HWND field = WindowOf(*Form1->Edit3);
    ASSERT_TRUE(OpenClipboard(field));
    EmptyClipboard();
    CloseClipboard();
    setText(Form1->Edit3, "1,3");
    SendMessageW(field, EM_SETSEL, 0, -1);
    SendMessageW(field, WM_PASTE, 0, 0);
    EXPECT_EQ(Form1->Edit3->GetText(), "1,3");
}

std::wstring classOf(HWND window)
{
    wchar_t name[16] = L"";
    GetClassNameW(window, name, 16);
    return name;
}

// A click on a result, as the mouse makes it.
void clickOn(HWND window, LPARAM where)
{
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, where);
    PostMessageW(window, WM_LBUTTONUP, 0, where);
    runQueue();
}

// The results are static text, cheap to change, until the mouse comes down
// on one: then a read-only edit, so that it can be selected and copied. Each
// shows the whole of its text, either way, as a label sized to it does.
TEST_F(Window, ResultsShowTheirWholeText)
{
    pressCompute();
    for (TLabel* label : {Form1->Label6, Form1->Label8}) {
        HWND window = WindowOf(*label);
        const std::wstring text = vcl::win32::Wide(textOf(window));
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(classOf(window), L"Static") << "after a press, with no click";
        HDC dc = GetDC(window);
        HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
        SIZE whole{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &whole);
        SIZE glyph{};
        GetTextExtentPoint32W(dc, &text.back(), 1, &glyph);
        SelectObject(dc, previous);
        ReleaseDC(window, dc);
        RECT client{};
        GetClientRect(window, &client);
        EXPECT_LE(whole.cx, client.right) << textOf(window);

        clickOn(window, MAKELPARAM(1, client.bottom / 2));
        window = WindowOf(*label);
        ASSERT_EQ(classOf(window), L"Edit") << "once clicked";
        EXPECT_EQ(textOf(window), vcl::win32::Narrow(text.c_str(), text.size()));
        RECT edit{};
        GetClientRect(window, &edit);
        EXPECT_EQ(edit.right, client.right) << "the same size";
        const auto last = static_cast<WPARAM>(text.size() - 1);
        const LRESULT position = SendMessageW(window, EM_POSFROMCHAR, last, 0);
        EXPECT_LE(static_cast<short>(LOWORD(position)) + glyph.cx, edit.right) << textOf(window);
        EXPECT_EQ(SendMessageW(window, EM_GETMARGINS, 0, 0), 0) << "no margins, as a label has none";
    }
}

std::string copiedFrom(HWND window)
{
    SendMessageW(window, WM_COPY, 0, 0);
    std::string copied;
    if (!OpenClipboard(window))
        return "(no clipboard)";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        const auto* text = static_cast<const wchar_t*>(GlobalLock(data));
        copied = vcl::win32::Narrow(text, wcslen(text));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return copied;
}

// A double click on a result selects all of it, past its sign and its comma,
// and Ctrl+C copies that: the first double click too, whose first click
// went to the static text, and a double click on the edit it became.
TEST_F(Window, ADoubleClickSelectsTheWholeResult)
{
    setText(Form1->Edit3, "0,3");
    setText(Form1->Edit1, "0,06");
    pressCompute();
    ASSERT_EQ(textOf(WindowOf(*Form1->Label6)), "-17,8148");
    RECT box{};
    GetClientRect(WindowOf(*Form1->Label6), &box);
    const LPARAM digits = MAKELPARAM(box.right - 4, box.bottom / 2);
    auto selection = [] {
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(WindowOf(*Form1->Label6), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        return std::pair{start, end};
    };
    // Two clicks in quick succession, the first on the static text.
    clickOn(WindowOf(*Form1->Label6), digits);
    clickOn(WindowOf(*Form1->Label6), digits);
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{0, 8}));
    EXPECT_EQ(copiedFrom(WindowOf(*Form1->Label6)), "-17,8148");

    // The second press of a double click on the edit, as its class asks for them.
    SendMessageW(WindowOf(*Form1->Label6), EM_SETSEL, 8, 8);
    PostMessageW(WindowOf(*Form1->Label6), WM_LBUTTONDBLCLK, MK_LBUTTON, digits);
    PostMessageW(WindowOf(*Form1->Label6), WM_LBUTTONUP, 0, digits);
    runQueue();
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{0, 8}));
}

TEST_F(Window, AnErrorBoxNamesTheFieldAndTheLabelsStay)
{
    pressCompute();
    ASSERT_EQ(textOf(WindowOf(*Form1->Label6)), "2,9739");
    setText(Form1->Edit1, "abc");
    BoxCloser closer;
    pressCompute();
    EXPECT_EQ(closer.Text(), "Поле «Q (θ)»: значение «abc» — не число.");
    EXPECT_EQ(textOf(WindowOf(*Form1->Label8)), "1");
    EXPECT_EQ(textOf(WindowOf(*Form1->Label6)), "2,9739");
    EXPECT_EQ(GetFocus(), WindowOf(*Form1->Edit1));
}

// Cyrillic letters in a field, as the Russian layout types them for «e»: the
// field shows them and the press names them.
TEST_F(Window, CyrillicLettersInAFieldAreShownAndNamed)
{
    for (const char* text : {"1е5", "д"}) {
        SCOPED_TRACE(text);
        setText(Form1->Edit3, text);
        runQueue();
        EXPECT_EQ(textOf(WindowOf(*Form1->Edit3)), text);
        BoxCloser closer;
        pressCompute();
        EXPECT_EQ(closer.Text(), std::string("Поле «f (φ)»: значение «") + text + "» — не число.");
    }
}

TEST_F(Window, ScrollBarsShowWhenTheWindowIsSmallerThanItsControls)
{
    const auto hasBar = [](int bar) {
        SCROLLBARINFO info{};
        info.cbSize = sizeof info;
        GetScrollBarInfo(top(), bar == SB_HORZ ? OBJID_HSCROLL : OBJID_VSCROLL, &info);
        return (info.rgstate[0] & STATE_SYSTEM_INVISIBLE) == 0;
    };
    EXPECT_FALSE(hasBar(SB_HORZ));
    EXPECT_FALSE(hasBar(SB_VERT));
    SetWindowPos(top(), nullptr, 0, 0, Scaled(250), Scaled(150), SWP_NOMOVE | SWP_NOZORDER);
    runQueue();
    EXPECT_TRUE(hasBar(SB_HORZ));
    EXPECT_TRUE(hasBar(SB_VERT));
    RECT before{};
    GetWindowRect(WindowOf(*Form1->Button2), &before);
    SendMessageW(top(), WM_VSCROLL, SB_BOTTOM, 0);
    runQueue();
    RECT after{};
    GetWindowRect(WindowOf(*Form1->Button2), &after);
    EXPECT_LT(after.top, before.top) << "scrolling moves the controls";
}

// A result shown while the window is scrolled goes where its label is in the
// scrolled window, beside «Ответ: rez = », not where it would be unscrolled.
TEST_F(Window, AResultShownWhileScrolledStaysBesideItsCaption)
{
    SetWindowPos(top(), nullptr, 0, 0, Scaled(250), Scaled(150), SWP_NOMOVE | SWP_NOZORDER);
    runQueue();
    SendMessageW(top(), WM_HSCROLL, SB_BOTTOM, 0);
    SendMessageW(top(), WM_VSCROLL, SB_BOTTOM, 0);
    runQueue();
    const auto offset = [] {
        RECT result{};
        RECT caption{};
        GetWindowRect(WindowOf(*Form1->Label6), &result);
        GetWindowRect(WindowOf(*Form1->Label4), &caption);
        return std::pair{result.left - caption.left, result.top - caption.top};
    };
    const std::pair<LONG, LONG> designed{Scaled(160 - 40), 0};
    EXPECT_EQ(offset(), designed);
    pressCompute();
    runQueue();
    EXPECT_NE(textOf(WindowOf(*Form1->Label6)), "...");
    EXPECT_EQ(offset(), designed);
}

// One resize that brings both bars: the vertical one pages by the height that
// the horizontal one leaves, so scrolled to the end «Выход» shows whole.
TEST_F(Window, ScrolledToTheEndAfterOneShrinkTheLastButtonShowsWhole)
{
    for (const auto& [width, height] : {std::pair{300, 150}, std::pair{350, 180}, std::pair{390, 100}}) {
        SCOPED_TRACE(std::to_string(width) + " × " + std::to_string(height));
        RECT outer{0, 0, Scaled(401), Scaled(193)};
        AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrW(top(), GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongPtrW(top(), GWL_EXSTYLE)));
        SetWindowPos(top(), nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top, SWP_NOMOVE | SWP_NOZORDER);
        runQueue();
        outer = RECT{0, 0, Scaled(width), Scaled(height)};
        AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrW(top(), GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongPtrW(top(), GWL_EXSTYLE)));
        SetWindowPos(top(), nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top, SWP_NOMOVE | SWP_NOZORDER);
        runQueue();
        SendMessageW(top(), WM_HSCROLL, SB_BOTTOM, 0);
        SendMessageW(top(), WM_VSCROLL, SB_BOTTOM, 0);
        runQueue();
        RECT client{};
        GetClientRect(top(), &client);
        MapWindowPoints(top(), nullptr, reinterpret_cast<POINT*>(&client), 2);
        RECT button{};
        GetWindowRect(WindowOf(*Form1->Button2), &button);
        RECT inside{};
        IntersectRect(&inside, &button, &client);
        EXPECT_TRUE(EqualRect(&inside, &button))
            << "«Выход» " << button.left << "," << button.top << "–" << button.right << "," << button.bottom
            << ", the client area " << client.left << "," << client.top << "–" << client.right << "," << client.bottom;
    }
}

TEST_F(Window, ThePictureIsDrawn)
{
    HWND image = WindowOf(*Form1->Image1);
    RedrawWindow(image, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RECT box{};
    GetClientRect(image, &box);
    EXPECT_EQ(box.right, Scaled(257));
    EXPECT_EQ(box.bottom, Scaled(81));
    // Drawn into a bitmap of its own, the formula shows dark strokes on white.
    HDC screen = GetDC(image);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, box.right, box.bottom);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, box.right, box.bottom, screen, 0, 0, SRCCOPY);
    int dark = 0;
    int light = 0;
    for (int y = 0; y < box.bottom; ++y)
        for (int x = 0; x < box.right; ++x) {
            const COLORREF colour = GetPixel(memory, x, y);
            const int grey = (GetRValue(colour) + GetGValue(colour) + GetBValue(colour)) / 3;
            dark += grey < 96;
            light += grey > 224;
        }
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(image, screen);
    EXPECT_GT(dark, Scaled(Scaled(200)));
    EXPECT_GT(light, Scaled(Scaled(12000)));
}

// The dark and the light pixels of a control as the screen shows it.
struct Shown {
    int dark = 0;
    int light = 0;
    int all = 0;
};

Shown shownOnScreen(HWND window)
{
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    RECT box{};
    GetClientRect(window, &box);
    HDC screen = GetDC(window);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, box.right, box.bottom);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, box.right, box.bottom, screen, 0, 0, SRCCOPY);
    Shown shown;
    for (int y = 0; y < box.bottom; ++y)
        for (int x = 0; x < box.right; ++x) {
            const COLORREF colour = GetPixel(memory, x, y);
            const int grey = (GetRValue(colour) + GetGValue(colour) + GetBValue(colour)) / 3;
            shown.dark += grey < 96;
            shown.light += grey > 160;
            ++shown.all;
        }
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, screen);
    return shown;
}

// On any screen, a palette one of 8 bits among them (window_test_8bit), each
// label shows dark strokes on a light ground, before a press and after it,
// and so does the picture: no control is a black rectangle.
TEST_F(Window, EveryLabelAndThePictureShowOnThisScreen)
{
    for (const bool pressed : {false, true}) {
        if (pressed)
            pressCompute();
        for (const char* name : {"Label3", "Label4", "Label5", "Label6", "Label7", "Label8", "Image1"}) {
            SCOPED_TRACE(std::string(name) + (pressed ? ", after a press" : ", as the window opens"));
            const Shown shown = shownOnScreen(WindowOf(*control(name)));
            EXPECT_GT(shown.dark, 4) << "no strokes";
            EXPECT_GT(shown.light, shown.all / 2) << "a dark ground";
        }
    }
}

// What a screen reader hears of a window through MSAA, as it asks for it.
struct Heard {
    std::string name;
    std::string description;
};

Heard heard(HWND window)
{
    Heard result{"(no accessible object)", ""};
    IAccessible* accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&accessible))))
        return result;
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    for (auto [get, text] : {std::pair{&IAccessible::get_accName, &result.name},
                             std::pair{&IAccessible::get_accDescription, &result.description}}) {
        BSTR value = nullptr;
        *text = (accessible->*get)(self, &value) == S_OK && value ? vcl::win32::Narrow(value, SysStringLen(value)) : "";
        SysFreeString(value);
    }
    accessible->Release();
    return result;
}

// The fields by their names, not by the label before them; the rest as the
// system names it.
TEST_F(Window, ScreenReadersHearTheNamesAndDescriptionsGiven)
{
    EXPECT_EQ(heard(WindowOf(*Form1->Edit3)).name, "f (φ)");
    EXPECT_EQ(heard(WindowOf(*Form1->Edit1)).name, "Q (θ)");
    EXPECT_EQ(heard(WindowOf(*Form1->Image1)).name,
              "Формула: rez = ln(|2φ − 3e²θ|) при |φ| < 5|θ|; rez = ln(|2φ² − 3θ|) при 5|θ| < |φ| ≤ 7.5|θ|");
    EXPECT_EQ(heard(WindowOf(*Form1->Label6)).description, "Ответ: rez");
    EXPECT_EQ(heard(WindowOf(*Form1->Button1)).name, "Вычислить");
}

// On a screen of 8 bits or fewer the picture is decoded to 236 colours and
// drawn through their palette: it looks as the full-colour one does.
TEST_F(Window, ThePictureIn236ColoursLooksAsInFullColour)
{
    auto& jpeg = dynamic_cast<TJPEGImage&>(*Form1->Image1->Picture().Graphic());
    const int width = Scaled(257);
    const int height = Scaled(81);
    auto drawn = [&](TJPEGPixelFormat format) {
        jpeg.SetPixelFormat(format);
        jpeg.DIBNeeded();
        BITMAPINFO info{};
        info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HDC memory = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ previous = SelectObject(memory, bitmap);
        TCanvas canvas(memory);
        jpeg.Draw(canvas, TRect{0, 0, 257, 81});
        GdiFlush();
        const auto* pixels = static_cast<const std::uint32_t*>(bits);
        std::vector<std::uint32_t> copy(pixels, pixels + static_cast<std::size_t>(width) * height);
        SelectObject(memory, previous);
        DeleteObject(bitmap);
        DeleteDC(memory);
        return copy;
    };
    const std::vector<std::uint32_t> full = drawn(jf24Bit);
    const std::vector<std::uint32_t> indexed = drawn(jf8Bit);
    ASSERT_TRUE(DecodedBitmap(jpeg)->Indexed);
    EXPECT_LE(DecodedBitmap(jpeg)->Palette.size(), 236u);
    double difference = 0;
    int dark = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
        for (int shift : {0, 8, 16})
            difference += std::abs(static_cast<int>((full[i] >> shift) & 0xFF) - static_cast<int>((indexed[i] >> shift) & 0xFF));
        dark += (indexed[i] & 0xFF) < 96;
    }
    EXPECT_LT(difference / (3.0 * static_cast<double>(full.size())), 6);
    EXPECT_GT(dark, Scaled(Scaled(200))) << "the strokes are there";
}

// Each is posted before the loop runs; the loop returning is the proof.
TEST_F(Window, ExitEndsTheLoop)
{
    PostMessageW(WindowOf(*Form1->Button2), BM_CLICK, 0, 0);
    Application->Run();
    EXPECT_FALSE(Form1->Visible());
}

TEST_F(Window, ClosingTheWindowEndsTheLoop)
{
    PostMessageW(top(), WM_CLOSE, 0, 0);
    Application->Run();
    EXPECT_FALSE(Form1->Visible());
}

TEST_F(Window, TheEndOfTheSessionEndsTheLoop)
{
    PostMessageW(top(), WM_ENDSESSION, TRUE, 0);
    Application->Run();
    EXPECT_FALSE(Form1->Visible());
}

} // namespace

int main(int argc, char* argv[])
{
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
