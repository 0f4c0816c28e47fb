// The texts of the window layer as the system holds them. Inside the program texts are
// Windows-1251 bytes; what the system shows and hands back must be the same characters
// whatever the session's ANSI code page, which is why this group also runs under 1252.
#ifdef _WIN32

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/application.hpp"
#include "platform/constants.hpp"
#include "platform/control.hpp"
#include "runtime/cp1251.hpp"

namespace vib {
namespace {

using namespace vib::literals;
using namespace win;

HWND Hwnd(const Control& control) {
    return static_cast<HWND>(control.Handle());
}

std::wstring WindowText(HWND hwnd) {
    wchar_t text[256] = {};
    const int length = GetWindowTextW(hwnd, text, 256);
    return std::wstring(text, static_cast<std::size_t>(length > 0 ? length : 0));
}

// The code page the test session was started for: 1251 unless the run says otherwise.
UINT ExpectedCodePage() {
    const char* wanted = std::getenv("VIBCONV_EXPECT_ACP");
    return wanted != nullptr ? static_cast<UINT>(std::atoi(wanted)) : 1251u;
}

TEST(WideText, SessionRunsUnderTheCodePageItWasStartedFor) {
    EXPECT_EQ(GetACP(), ExpectedCodePage());
}

class WideTextTest : public ::testing::Test {
  protected:
    void SetUp() override { form = std::make_unique<FormWindow>("test"); }
    void TearDown() override {
        form.reset();
        Application::Instance().ProcessMessages();
        Application::Instance().ResetTerminated();
    }
    std::unique_ptr<FormWindow> form;
};

struct TextCase {
    const char* name;
    std::string_view bytes;
    const wchar_t* shown;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class ControlTextTest : public WideTextTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(ControlTextTest, SystemHoldsTheCharactersOfTheBytes) {
    const TextCase& c = GetParam();
    const std::string bytes(c.bytes);
    StaticControl label(*form, bytes, WsChild | WsVisible);
    EXPECT_EQ(WindowText(Hwnd(label)), c.shown);  // as created
    EditControl edit(*form, WsChild | WsVisible);
    edit.SetText(bytes);
    EXPECT_EQ(WindowText(Hwnd(edit)), c.shown);
    EXPECT_EQ(edit.Text(), bytes);
    form->SetText(bytes);
    EXPECT_EQ(WindowText(Hwnd(*form)), c.shown);
    EXPECT_EQ(form->Text(), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ControlTextTest,
    ::testing::Values(
        TextCase{"Caption", "Преобразование величин"_cp1251, L"Преобразование величин"},
        TextCase{"Button", "Задано виброускорение, м/с2"_cp1251, L"Задано виброускорение, м/с2"},
        TextCase{"Label", "Задайте, частоту, Гц"_cp1251, L"Задайте, частоту, Гц"},
        TextCase{"Signs", "Ёё№€‰—«»"_cp1251, L"Ёё№€‰—«»"},
        TextCase{"Unassigned98", "a\x98z", L"a\u0098z"}, TextCase{"Ascii", "1.5e-3", L"1.5e-3"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WideTextTest, TextsTheSystemHoldsComeBackAsBytesOrQuestionMarks) {
    EditControl edit(*form, WsChild | WsVisible);
    SetWindowTextW(Hwnd(edit), L"Гц 50");
    EXPECT_EQ(edit.Text(), "Гц 50"_cp1251);
    SetWindowTextW(Hwnd(edit), L"1\u00E95 \u65E5\U0001F600");
    EXPECT_EQ(edit.Text(), "1?5 ??");
}

struct TypedCase {
    const char* name;
    wchar_t unit;
    char byte;             // what the program reads
    const wchar_t* shown;  // what the field holds afterwards
};

void PrintTo(const TypedCase& c, std::ostream* os) {
    *os << c.name;
}

class TypedCharacterTest : public WideTextTest, public ::testing::WithParamInterface<TypedCase> {};

// Keyboards type UTF-16 units; the program reads each as its byte, and a unit without a
// byte as "?". The field holds what the program read.
TEST_P(TypedCharacterTest, ArrivesAsItsByte) {
    const TypedCase& c = GetParam();
    EditControl edit(*form, WsChild | WsVisible);
    std::vector<char> read;
    edit.OnChar = [&](char ch) {
        read.push_back(ch);
        return false;
    };
    PostMessageW(Hwnd(edit), WM_CHAR, c.unit, 1);
    Application::Instance().ProcessMessages();
    EXPECT_EQ(read, std::vector<char>{c.byte});
    EXPECT_EQ(WindowText(Hwnd(edit)), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Units, TypedCharacterTest,
                         ::testing::Values(TypedCase{"Digit", L'7', '7', L"7"},
                                           TypedCase{"Cyrillic", L'ж', '\xE6', L"ж"},
                                           TypedCase{"Euro", L'€', '\x88', L"€"},
                                           TypedCase{"LatinAccent", L'\u00E9', '?', L"?"},
                                           TypedCase{"FullwidthDigit", L'\uFF15', '?', L"?"},
                                           TypedCase{"Cjk", L'\u65E5', '?', L"?"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WideTextTest, CharactersTheProgramTypesReachTheControlAsTheirCharacters) {
    EditControl edit(*form, WsChild | WsVisible);
    edit.TypeText("Гц"_cp1251);
    EXPECT_EQ(WindowText(Hwnd(edit)), L"Гц");
    EXPECT_EQ(edit.Text(), "Гц"_cp1251);
}

TEST_F(WideTextTest, FontFaceReachesTheSystemAsItsCharacters) {
    EditControl edit(*form, WsChild | WsVisible);
    edit.SetFont(TFontRec{std::string("Шрифт"_cp1251), 8, 0, 0, 204});
    EXPECT_EQ(edit.SystemFont().Face, "Шрифт"_cp1251);
}

// Read by a timer that runs inside the box's own message loop, which then closes it.
struct SeenBox {
    std::wstring caption;
    std::wstring text;
};
SeenBox seenBox;

BOOL CALLBACK FindBox(HWND hwnd, LPARAM found) {
    // A message box keeps its text in the static with the identifier 0xFFFF.
    if (GetDlgItem(hwnd, 0xFFFF) == nullptr) return TRUE;
    *reinterpret_cast<HWND*>(found) = hwnd;
    return FALSE;
}

void CALLBACK ReadAndCloseBox(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindBox, reinterpret_cast<LPARAM>(&box));
    if (box == nullptr) return;
    KillTimer(nullptr, timer);
    seenBox = {WindowText(box), WindowText(GetDlgItem(box, 0xFFFF))};
    PostMessageW(box, WM_COMMAND, IDOK, 0);
}

TEST_F(WideTextTest, MessageBoxShowsItsTextsAsTheirCharacters) {
    seenBox = {};
    SetMessageBoxAnswerer(nullptr);
    SetTimer(nullptr, 0, 20, &ReadAndCloseBox);
    const int answer = ShowMessageBox(
        nullptr, "Ошибка синтаксиса в элементе MathParser\r\nОбнаружена в позиции 0"_cp1251,
        "String-Debug", MbOk);
    EXPECT_EQ(answer, IdOk);
    EXPECT_EQ(seenBox.caption, L"String-Debug");
    EXPECT_EQ(seenBox.text, L"Ошибка синтаксиса в элементе MathParser\r\nОбнаружена в позиции 0");
}

}  // namespace
}  // namespace vib

#endif
