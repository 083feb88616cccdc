// The floor of the Windows benchmarks: the same window written straight in
// Win32, as a naive program would be. The same controls, texts, fonts, icon
// and picture; the picture decoded with libjpeg at the first paint; a plain
// handler of «Вычислить» that reads, computes with the same formula, and
// shows the result in labels sized to their text.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <commctrl.h>

#include <cstdio> // jpeglib.h needs FILE
#include <jpeglib.h>

#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "calc/Branching.h"
#include "formula_jpg.h"

namespace {

std::vector<unsigned char> pixels; // 32-bit BGRX rows, decoded once
int pictureWidth = 0;
int pictureHeight = 0;

void decode()
{
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, formulaJpg, sizeof formulaJpg);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    pictureWidth = static_cast<int>(info.output_width);
    pictureHeight = static_cast<int>(info.output_height);
    pixels.resize(static_cast<std::size_t>(pictureWidth) * 4 * static_cast<std::size_t>(pictureHeight));
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.data() + static_cast<std::size_t>(info.output_scanline) * 4 * static_cast<std::size_t>(pictureWidth);
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
}

LRESULT CALLBACK picture(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefWindowProcW(window, message, wParam, lParam);
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    if (pixels.empty())
        decode();
    BITMAPINFO bitmap{};
    bitmap.bmiHeader.biSize = sizeof bitmap.bmiHeader;
    bitmap.bmiHeader.biWidth = pictureWidth;
    bitmap.bmiHeader.biHeight = -pictureHeight;
    bitmap.bmiHeader.biPlanes = 1;
    bitmap.bmiHeader.biBitCount = 32;
    bitmap.bmiHeader.biCompression = BI_RGB;
    RECT box{};
    GetClientRect(window, &box);
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchDIBits(dc, 0, 0, box.right, box.bottom, 0, 0, pictureWidth, pictureHeight, pixels.data(), &bitmap,
                  DIB_RGB_COLORS, SRCCOPY);
    EndPaint(window, &paint);
    return 0;
}

// The controls' ids, numbered from 193 in the order they are made.
constexpr int rezId = 196, branchId = 198, phiId = 200, computeId = 201, exitId = 202, thetaId = 203;

wchar_t decimalSeparator()
{
    wchar_t separator[4] = L".";
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 4);
    return separator[0];
}

bool read(HWND window, int id, float& value)
{
    wchar_t text[64] = L"";
    GetDlgItemTextW(window, id, text, 64);
    const wchar_t separator = decimalSeparator();
    for (wchar_t& c : text)
        if (c == separator)
            c = L'.';
    wchar_t* end = nullptr;
    value = std::wcstof(text, &end);
    return end != text && *end == 0;
}

// The label's text, and its width made the text's.
void show(HWND window, int id, const std::wstring& text)
{
    HWND label = GetDlgItem(window, id);
    SetWindowTextW(label, text.c_str());
    HDC dc = GetDC(label);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    SetWindowPos(label, nullptr, 0, 0, size.cx, 20, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void compute(HWND window)
{
    float phi = 0;
    float theta = 0;
    if (!read(window, phiId, phi) || !read(window, thetaId, theta)) {
        MessageBoxW(window, L"Не число.", L"", MB_ICONERROR);
        return;
    }
    const int branch = SelectBranch(phi, theta);
    show(window, branchId, std::to_wstring(branch));
    if (branch == 0) {
        show(window, rezId, L"Нет значения!");
        return;
    }
    wchar_t rez[64];
    std::swprintf(rez, 64, L"%.4f", static_cast<double>(Rez(branch, phi, theta)));
    for (wchar_t& c : rez)
        if (c == L'.')
            c = decimalSeparator();
    show(window, rezId, rez);
}

LRESULT CALLBACK form(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == computeId && HIWORD(wParam) == BN_CLICKED)
            compute(window);
        if (LOWORD(wParam) == exitId && HIWORD(wParam) == BN_CLICKED)
            DestroyWindow(window);
        return 0;
    case WM_CTLCOLORSTATIC:
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

HFONT font(int height, bool bold, const wchar_t* face = L"MS Sans Serif")
{
    return CreateFontW(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, face);
}

bool installed(const wchar_t* face)
{
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(wanted.lfFaceName, face, LF_FACESIZE - 1);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(
        screen, &wanted,
        [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM result) {
            *reinterpret_cast<bool*>(result) = true;
            return 0;
        },
        reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

// The fields' face, as the program takes it: under Wine, the font mapper's
// stand-in for «MS Sans Serif» crashes the edit control on «е» and «д».
const wchar_t* fieldFace()
{
    for (const wchar_t* face : {L"MS Sans Serif", L"Tahoma", L"DejaVu Sans"})
        if (installed(face))
            return face;
    return L"MS Sans Serif";
}

} // namespace

int main()
{
    INITCOMMONCONTROLSEX common{sizeof common, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&common);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW formClass{};
    formClass.lpfnWndProc = form;
    formClass.hInstance = instance;
    formClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    formClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    formClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    formClass.lpszClassName = L"NaiveForm";
    RegisterClassW(&formClass);
    WNDCLASSW pictureClass{};
    pictureClass.lpfnWndProc = picture;
    pictureClass.hInstance = instance;
    pictureClass.lpszClassName = L"NaivePicture";
    RegisterClassW(&pictureClass);

    const int left = (GetSystemMetrics(SM_CXSCREEN) - 421) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - 251) / 2;
    HWND window = CreateWindowExW(WS_EX_CONTROLPARENT, L"NaiveForm", L"ЛР№ 2. Пример 2.1. Ветвления.",
                                  WS_OVERLAPPEDWINDOW, left, top, 421, 251, nullptr, nullptr, instance, nullptr);
    HFONT normal = font(-11, false);
    HFONT large = font(-16, true);
    HFONT field = font(-16, true, fieldFace());
    struct Control {
        const wchar_t* windowClass;
        const wchar_t* text;
        int left, top, width, height;
        DWORD style;
        HFONT font;
    };
    const Control controls[] = {
        {L"STATIC", L"f = ", 16, 16, 27, 20, SS_LEFT, large},
        {L"STATIC", L"Ответ: rez = ", 40, 96, 109, 20, SS_LEFT, large},
        {L"STATIC", L"Q = ", 10, 48, 34, 20, SS_LEFT, large},
        {L"STATIC", L"...", 160, 96, 16, 20, SS_LEFT, large},
        {L"STATIC", L"Номер ветви: ", 40, 128, 121, 20, SS_LEFT, large},
        {L"STATIC", L"...", 169, 128, 16, 20, SS_LEFT, large},
        {L"NaivePicture", L"", 144, 8, 257, 81, 0, nullptr},
        {L"EDIT", L"1,3", 43, 12, 86, 28, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, field},
        {L"BUTTON", L"Вычислить", 108, 168, 75, 25, WS_TABSTOP | BS_PUSHBUTTON, normal},
        {L"BUTTON", L"Выход", 220, 168, 75, 25, WS_TABSTOP | BS_PUSHBUTTON, normal},
        {L"EDIT", L"1", 43, 44, 86, 28, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, field},
    };
    int id = 193;
    for (const Control& control : controls) {
        HWND child = CreateWindowExW(0, control.windowClass, control.text, WS_CHILD | WS_VISIBLE | control.style,
                                     control.left, control.top, control.width, control.height, window,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)), instance, nullptr);
        if (control.font)
            SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(control.font), FALSE);
    }
    ShowWindow(window, SW_SHOW);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(window, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
