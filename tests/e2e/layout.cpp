// The window at the session's pixels per inch: every text fits its control as the control's
// own font measures it, no two controls overlap, and the window fits the screen that goes
// with that scale.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/e2e/driver.hpp"

namespace vib::e2e {
namespace {

// Set once a text was measured in the font made from the rule.
bool measuredByRule = false;

std::string RectText(const RECT& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ") " +
           std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

std::string SizeText(SIZE s) {
    return std::to_string(s.cx) + "x" + std::to_string(s.cy);
}

// The smallest screen a window at this scale must fit: 125 % is what a 1024x768 screen
// offers, 200 % the usual scale of a 1920x1080 laptop.
SIZE ScreenFor(int ppi) {
    if (ppi <= 120) return {1024, 768};
    if (ppi <= 144) return {1366, 768};
    return {1920, 1080};
}

// The control's text measured with the font the control itself holds. A font handle of
// another process is described through GetObjectW and made again here; where the system
// keeps handles per process, the font is made from the program's rule instead (MS Sans
// Serif, 8 points at the session's pixels per inch, default character set), which is said.
SIZE MeasureWithOwnFont(HWND control, const std::wstring& text) {
    LOGFONTW font{};
    const auto handle = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    if (handle == nullptr || GetObjectW(handle, sizeof font, &font) != sizeof font) {
        measuredByRule = true;
        font = LOGFONTW{};
        font.lfHeight = -(8 * SessionPixelsPerInch() + 36) / 72;
        font.lfWeight = FW_NORMAL;
        font.lfCharSet = DEFAULT_CHARSET;
        wcscpy(font.lfFaceName, L"MS Sans Serif");
    }
    HFONT made = CreateFontIndirectW(&font);
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, made);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    DeleteObject(made);
    return size;
}

std::wstring WideTextOf(HWND hwnd) {
    wchar_t buffer[512] = {};
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(hwnd, WM_GETTEXT, std::size(buffer), reinterpret_cast<LPARAM>(buffer),
                        SMTO_ABORTIFHUNG, 2000, &copied);
    return std::wstring(buffer, copied);
}

void CheckLayout(AppWindow& app, const std::string& stage, Checker& check) {
    check.Context("layout " + stage);
    const int ppi = SessionPixelsPerInch();
    RECT outer{};
    GetWindowRect(app.Main(), &outer);
    const SIZE screen = ScreenFor(ppi);
    check.Expect(outer.right - outer.left <= screen.cx && outer.bottom - outer.top <= screen.cy,
                 "the window fits a " + SizeText(screen) + " screen at " + std::to_string(ppi) +
                     " pixels per inch",
                 "at most " + SizeText(screen), RectText(outer));
    RECT client{};
    GetClientRect(app.Main(), &client);

    std::vector<Control> shown;
    for (const Control& control : app.Controls()) {
        if (!IsWindowVisible(control.hwnd)) continue;
        RECT r{};
        GetWindowRect(control.hwnd, &r);
        MapWindowPoints(HWND_DESKTOP, app.Main(), reinterpret_cast<POINT*>(&r), 2);
        Control now = control;
        now.rect = r;
        shown.push_back(now);
        const std::string what = control.class_name + " at " + RectText(r);
        check.Expect(
            r.left >= 0 && r.top >= 0 && r.right <= client.right && r.bottom <= client.bottom,
            what + " inside the client area", "within " + RectText(client), RectText(r));

        const std::wstring text = WideTextOf(control.hwnd);
        if (text.empty() && _stricmp(control.class_name.c_str(), "Edit") != 0) continue;
        // An empty field must still have room for a line of text.
        const SIZE extent = MeasureWithOwnFont(control.hwnd, text.empty() ? L"0" : text);
        RECT inside{};
        GetClientRect(control.hwnd, &inside);
        SIZE room{inside.right, inside.bottom};
        if (_stricmp(control.class_name.c_str(), "Button") == 0) {
            // The button's bevel and the focus frame inside it.
            const int edge = AtSessionScale(4);
            room = {inside.right - 2 * edge, inside.bottom - 2 * edge};
        } else if (_stricmp(control.class_name.c_str(), "Edit") == 0) {
            // The field's left and right margins.
            const int margins = static_cast<int>(SendMessageW(control.hwnd, EM_GETMARGINS, 0, 0));
            room.cx -= LOWORD(margins) + HIWORD(margins);
        }
        check.Expect(extent.cx <= room.cx && extent.cy <= room.cy,
                     what + " text " + Quote(TextOf(control.hwnd)) + " fits",
                     "at most " + SizeText(room), SizeText(extent));
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        for (std::size_t k = i + 1; k < shown.size(); ++k) {
            RECT common{};
            if (!IntersectRect(&common, &shown[i].rect, &shown[k].rect)) continue;
            check.Expect(false, "controls apart",
                         shown[i].class_name + " " + RectText(shown[i].rect) + " clear of " +
                             shown[k].class_name + " " + RectText(shown[k].rect),
                         "they share " + RectText(common));
        }
    }
}

}  // namespace

int RunLayout(const std::string& exe) {
    Checker check;
    std::printf("layout at %d pixels per inch\n", SessionPixelsPerInch());
    try {
        AppProcess process(exe, "");
        AppWindow app = AppWindow::Find(process, Scaled(20000));
        CheckLayout(app, "at start", check);
        // Every button once, with numbers in the fields: each result field then holds the
        // longest text it shows for these entries.
        for (char c : std::string("0.002")) app.PostChar(app.Amplitude(), c);
        app.PostSelectAll(app.Frequency());
        for (char c : std::string("50")) app.PostChar(app.Frequency(), c);
        app.Settle();
        static const char* kPatterns[] = {"x--", "-x-", "--x"};
        for (int mode = 0; mode < 3; ++mode) {
            app.PostClick(app.Button(mode));
            app.Settle();
            const auto lamps = app.WaitLamps(kPatterns[mode], Scaled(3000));
            for (int i = 0; i < 3; ++i) {
                const bool on = i == mode;
                check.Expect(lamps[i].state == (on ? Lamp::On : Lamp::Off) && lamps[i].rim_grey &&
                                 lamps[i].rim_white &&
                                 (on ? lamps[i].glint_white : lamps[i].glint_red),
                             "lamp " + std::to_string(i) + " after button " + std::to_string(mode),
                             std::string(on ? "lit" : "unlit") + " with its rim and glint",
                             "state " + std::to_string(static_cast<int>(lamps[i].state)) +
                                 (lamps[i].rim_grey ? " grey rim" : " no grey rim") +
                                 (lamps[i].rim_white ? " white rim" : " no white rim"));
            }
            CheckLayout(app, "after button " + std::to_string(mode), check);
        }
        check.Context("layout, closing");
        CheckClose(app, process, check);
    } catch (const TestFailure& failure) {
        check.Expect(false, "layout session", "no failure", failure.what());
    }
    if (measuredByRule)
        std::printf(
            "texts measured in MS Sans Serif of height %d, made from the program's rule:"
            " the system did not describe the program's font to this process\n",
            -(8 * SessionPixelsPerInch() + 36) / 72);
    std::printf("%s: %d failed check(s)\n", check.Failures() ? "FAILED" : "PASSED",
                check.Failures());
    return check.Failures() ? 1 : 0;
}

}  // namespace vib::e2e
