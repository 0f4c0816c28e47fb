#include "cli/console.hpp"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h:
#include <shellapi.h>

#include <utility>

#include "runtime/cp1251.hpp"
#endif

namespace vib {

#ifdef _WIN32

namespace {

// The console's and the system's own code pages may be any; UTF-8 is converted by the
// program's own converters.
std::wstring Widen(std::string_view text, UINT codePage) {
    if (text.empty()) return {};
    const int n =
        MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

// Characters the code page lacks become "?"; lossy tells whether that happened.
std::string Narrow(std::wstring_view text, UINT codePage, bool* lossy = nullptr) {
    if (text.empty()) return {};
    if (codePage == CP_UTF8) {
        if (lossy != nullptr) *lossy = false;
        return Utf16ToUtf8<wchar_t>(text);
    }
    // UTF-7 takes no default-character arguments.
    const bool checked = lossy != nullptr && codePage != CP_UTF7;
    BOOL usedDefault = FALSE;
    const int n = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), narrow.data(), n,
                        nullptr, checked ? &usedDefault : nullptr);
    if (lossy != nullptr) *lossy = usedDefault != FALSE;
    return narrow;
}

bool IsAscii(std::string_view text) {
    for (unsigned char c : text) {
        if (c >= 0x80) return false;
    }
    return true;
}

}  // namespace

void PrepareConsole() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
}

void WriteText(std::FILE* stream, std::string_view utf8) {
    const std::string text = TerminalText(utf8);
    std::fwrite(text.data(), 1, text.size(), stream);
}

std::string TerminalText(std::string_view utf8) {
    if (IsAscii(utf8)) return std::string(utf8);
    UINT cp = GetConsoleOutputCP();
    if (cp == 0) cp = GetACP();
    std::wstring wide = Utf8ToUtf16<wchar_t>(utf8);
    bool lossy = false;
    std::string out = Narrow(wide, cp, &lossy);
    if (lossy) {
        // Units and messages stay readable where the code page lacks a sign: m/s^2, um. The
        // Russian console's 866 has Cyrillic but neither of these, nor the dash of the messages.
        for (auto [sign, ascii] :
             {std::pair{L'\u00B2', L"^2"}, std::pair{L'\u00B5', L"u"}, std::pair{L'\u2014', L"-"},
              std::pair{L'\u00D7', L"x"}, std::pair{L'\u03C0', L"pi"}}) {
            bool missing = false;
            Narrow(std::wstring(1, sign), cp, &missing);
            if (!missing) continue;
            for (std::size_t at; (at = wide.find(sign)) != std::wstring::npos;) {
                wide.replace(at, 1, ascii);
            }
        }
        out = Narrow(wide, cp);
    }
    return out;
}

std::string TerminalToUtf8(std::string_view text) {
    if (IsAscii(text)) return std::string(text);
    // A command line without its wide form, or a file made on this system: the ANSI code page.
    return Utf16ToUtf8<wchar_t>(Widen(text, GetACP()));
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    std::vector<std::string> args;
    int count = 0;
    if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i) args.push_back(Utf16ToUtf8<wchar_t>(wide[i]));
        LocalFree(wide);
        return args;
    }
    for (int i = 1; i < argc; ++i) args.push_back(TerminalToUtf8(argv[i]));
    return args;
}

bool SystemLanguageIsRussian() {
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_RUSSIAN;
}

std::FILE* OpenFile(const std::string& utf8Name, const char* mode) {
    return _wfopen(Utf8ToUtf16<wchar_t>(utf8Name).c_str(), Utf8ToUtf16<wchar_t>(mode).c_str());
}

#else

void PrepareConsole() {
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
}

void WriteText(std::FILE* stream, std::string_view utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
}

std::string TerminalText(std::string_view utf8) {
    return std::string(utf8);
}

std::string TerminalToUtf8(std::string_view text) {
    return std::string(text);
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

bool SystemLanguageIsRussian() {
    return false;
}

std::FILE* OpenFile(const std::string& utf8Name, const char* mode) {
    return std::fopen(utf8Name.c_str(), mode);
}

#endif

}  // namespace vib
