// Prints what Windows itself reads as a file's version information, one
// "NAME<TAB>VALUE" line each, in UTF-8, for the tests to compare with the
// program's texts: Explorer's Details, Task Manager and the list of
// installed programs show these.
//
//   version-info FILE.exe   the fixed version, then each string of each translation
//   version-info FILE.msi   the summary's texts, then the Property table's
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <msi.h>
#include <msiquery.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Both calls pass -1 as the length, so the sizes count the closing null.
std::string utf8(const wchar_t* text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    // A size of 1 is the null alone, from an empty text, and 0 is a failed conversion; either
    // gives an empty string.
    if (size <= 1)
        return {};
    // One byte shorter than the conversion's output: «Жa» needs 2 + 1 + 1 = 4 bytes, so the string
    // holds 3 and the null falls on its own terminator.
    std::string result(static_cast<std::size_t>(size - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
    return result;
}

int executable(const wchar_t* file)
{
    const DWORD size = GetFileVersionInfoSizeW(file, nullptr);
    std::vector<unsigned char> data(size);
    // A size of 0 means there is nothing to read, and the test stops there before the empty buffer
    // is used.
    if (size == 0 || !GetFileVersionInfoW(file, 0, size, data.data())) {
        std::fprintf(stderr, "version-info: no version information\n");
        return 1;
    }
    // The queries below give pointers into data, so nothing is freed and data must outlive them.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // Each 32-bit half packs two parts, the high word first: 0x00010002 prints as 1.2.
    if (VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) && fixed)
        std::printf("fixed\t%lu.%lu.%lu.%lu\n", HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                    HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS));
    struct Translation {
        WORD language;
        WORD codePage;
    };
    Translation* translations = nullptr;
    // The length still holds the fixed block's 52 bytes from the query above; without this reset a
    // missing table would be read as 52 / 4 = 13 translations.
    if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations), &length))
        length = 0;
    const wchar_t* names[] = {L"CompanyName",      L"FileDescription", L"FileVersion",   L"InternalName",
                              L"LegalCopyright",   L"OriginalFilename", L"ProductName", L"ProductVersion"};
    for (UINT i = 0; i < length / sizeof(Translation); ++i) {
        std::printf("translation\t%04x %u\n", translations[i].language, translations[i].codePage);
        for (const wchar_t* name : names) {
            wchar_t path[128];
            // The string table's key is the language and the code page, four hex digits each:
            // 0x0419 with 1200 gives 041904b0, though the line above prints the code page in
            // decimal.
            swprintf(path, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translations[i].language,
                     translations[i].codePage, name);
            wchar_t* value = nullptr;
            UINT characters = 0;
            if (VerQueryValueW(data.data(), path, reinterpret_cast<void**>(&value), &characters) && value)
                std::printf("%s\t%s\n", utf8(name).c_str(), utf8(value).c_str());
        }
    }
    return 0;
}

int package(const wchar_t* file)
{
    MSIHANDLE summary = 0;
    if (MsiGetSummaryInformationW(0, file, 0, &summary) != ERROR_SUCCESS) {
        std::fprintf(stderr, "version-info: not a Windows Installer package\n");
        return 1;
    }
    const std::pair<UINT, const char*> texts[] = {{2, "Title"}, {3, "Subject"}, {4, "Author"}, {6, "Comments"}};
    for (const auto& [id, name] : texts) {
        wchar_t value[512] = {};
        DWORD characters = 512;
        UINT type = 0;
        INT number = 0;
        FILETIME time{};
        // The call has an output for each kind of property; only the text is used here, and the
        // buffer starts zeroed so that one left unwritten prints as empty.
        if (MsiSummaryInfoGetPropertyW(summary, id, &type, &number, &time, value, &characters) == ERROR_SUCCESS)
            std::printf("%s\t%s\n", name, utf8(value).c_str());
    }
    MsiCloseHandle(summary);

    MSIHANDLE database = 0;
    MSIHANDLE view = 0;
    // The order matters, as each call needs the handle that the one before it opened. The
    // read-only mode is a constant passed in place of a path.
    if (MsiOpenDatabaseW(file, reinterpret_cast<LPCWSTR>(MSIDBOPEN_READONLY), &database) != ERROR_SUCCESS ||
        MsiDatabaseOpenViewW(database, L"SELECT `Property`, `Value` FROM `Property`", &view) != ERROR_SUCCESS ||
        MsiViewExecute(view, 0) != ERROR_SUCCESS)
        return 1;
    MSIHANDLE record = 0;
    while (MsiViewFetch(view, &record) == ERROR_SUCCESS) {
        wchar_t name[128] = {};
        wchar_t value[512] = {};
        // The lengths go in as capacities and come back as text lengths, so they are set anew for
        // each row.
        DWORD nameLength = 128;
        DWORD valueLength = 512;
        MsiRecordGetStringW(record, 1, name, &nameLength);
        MsiRecordGetStringW(record, 2, value, &valueLength);
        std::printf("%s\t%s\n", utf8(name).c_str(), utf8(value).c_str());
        // Each fetch opens a new record handle, closed before the next.
        MsiCloseHandle(record);
    }
    MsiCloseHandle(view);
    MsiCloseHandle(database);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: version-info FILE.exe|FILE.msi\n");
        return 2;
    }
    const std::wstring file = argv[1];
    // The size check keeps the pointer within the name; case is ignored, so SETUP.MSI is a package
    // too.
    const bool msi = file.size() > 4 && _wcsicmp(file.c_str() + file.size() - 4, L".msi") == 0;
    return msi ? package(argv[1]) : executable(argv[1]);
}
