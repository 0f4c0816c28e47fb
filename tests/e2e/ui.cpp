#include "tests/e2e/ui.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <utility>

#include "platform/dpi_scale.hpp"
#include "runtime/cp1251.hpp"

namespace vib::e2e {
namespace {

constexpr DWORD kPollMs = 2;
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kDarkRed = RGB(128, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);

// Where the controls sit in the main window's client area at 96 pixels per inch; the
// program scales them to the session's.
struct Place {
    int left, top;
};
constexpr Place kAmplitude{30, 27};
constexpr Place kFrequency{265, 27};
constexpr std::array<Place, 3> kResults{{{265, 82}, {270, 142}, {270, 206}}};
constexpr std::array<Place, 3> kButtons{{{20, 70}, {20, 130}, {20, 194}}};
constexpr std::array<Place, 3> kLamps{{{485, 75}, {485, 135}, {485, 205}}};
// The hidden echo of the mode: nothing depends on its text limit, which makes that limit
// a harmless marker to see when the program has caught up with the posted input.
constexpr Place kModeEcho{137, 260};

constexpr std::size_t kControlCount = 16;

DWORD Now() {
    return GetTickCount();
}

bool Expired(DWORD start, DWORD milliseconds) {
    return Now() - start >= milliseconds;
}

}  // namespace

int SlowFactor() {
    static const int factor = [] {
        if (const char* env = std::getenv("VIB_E2E_SLOW")) return std::max(1, std::atoi(env));
        return sizeof(void*) == 4 ? 10 : 1;
    }();
    return factor;
}

int SessionPixelsPerInch() {
    static const int ppi = [] {
        // Aware of the true pixels per inch like the program, so that no system maps the
        // program's coordinates to 96 on the way to the driver.
        using SetAware = BOOL(WINAPI*)();
        if (HMODULE user = GetModuleHandleW(L"user32.dll"))
            if (auto aware = reinterpret_cast<SetAware>(
                    reinterpret_cast<void*>(GetProcAddress(user, "SetProcessDPIAware"))))
                aware();
        HDC screen = GetDC(nullptr);
        const int value = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        return value;
    }();
    return ppi;
}

int AtSessionScale(int pixels) {
    return ScalePixels(pixels, SessionPixelsPerInch());
}

DWORD Scaled(DWORD milliseconds) {
    return milliseconds * static_cast<DWORD>(SlowFactor());
}

std::string Quote(std::string_view utf8) {
    std::string out = "\xC2\xAB";
    for (const char c : utf8) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else
            out.push_back(c);
    }
    return out + "\xC2\xBB";
}

std::string ToWindowsPath(std::string path) {
    if (path.empty() || path[0] != '/') return path;
    std::replace(path.begin(), path.end(), '/', '\\');
    return "Z:" + path;
}

namespace {

std::wstring NameOf(std::wstring_view entry) {
    std::wstring name(entry.substr(0, entry.find(L'=', 1)));
    for (wchar_t& c : name) c = static_cast<wchar_t>(towupper(c));
    return name;
}

// The driver's environment with the given entries in place of its own of the same names, as
// a block for CreateProcess: entries ended by NUL, the block by one more.
std::wstring EnvironmentBlock(const std::vector<std::string>& overrides) {
    std::vector<std::wstring> entries;
    for (const std::string& entry : overrides) entries.push_back(Utf8ToUtf16<wchar_t>(entry));
    std::wstring block;
    if (wchar_t* own = GetEnvironmentStringsW()) {
        for (const wchar_t* entry = own; *entry != L'\0'; entry += wcslen(entry) + 1) {
            const std::wstring name = NameOf(entry);
            if (std::none_of(entries.begin(), entries.end(),
                             [&](const std::wstring& e) { return NameOf(e) == name; }))
                block.append(entry).push_back(L'\0');
        }
        FreeEnvironmentStringsW(own);
    }
    for (const std::wstring& entry : entries) block.append(entry).push_back(L'\0');
    block.push_back(L'\0');
    return block;
}

}  // namespace

AppProcess::AppProcess(const std::string& exe, const std::string& arguments,
                       const std::vector<std::string>& environment) {
    std::string command = "\"" + ToWindowsPath(exe) + "\"";
    if (!arguments.empty()) command += " " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    std::wstring block;
    if (!environment.empty()) block = EnvironmentBlock(environment);
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE,
                        environment.empty() ? 0 : CREATE_UNICODE_ENVIRONMENT,
                        environment.empty() ? nullptr : block.data(), nullptr, &startup, &info_))
        throw TestFailure("cannot start " + command + " (error " + std::to_string(GetLastError()) +
                          ")");
}

AppProcess::~AppProcess() {
    if (Running()) {
        TerminateProcess(info_.hProcess, 99);
        WaitForSingleObject(info_.hProcess, 5000);
    }
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
}

std::optional<DWORD> AppProcess::WaitExit(DWORD milliseconds) {
    if (WaitForSingleObject(info_.hProcess, milliseconds) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(info_.hProcess, &code);
    return code;
}

bool AppProcess::Running() {
    return WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

namespace {

BOOL CALLBACK Collect(HWND hwnd, LPARAM param) {
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
    return TRUE;
}

}  // namespace

std::vector<HWND> ChildWindows(HWND parent) {
    std::vector<HWND> children;
    EnumChildWindows(parent, Collect, reinterpret_cast<LPARAM>(&children));
    return children;
}

std::vector<HWND> TopLevelWindows(DWORD pid) {
    std::vector<HWND> all, found;
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&all));
    for (HWND hwnd : all) {
        DWORD owner = 0;
        GetWindowThreadProcessId(hwnd, &owner);
        if (owner == pid) found.push_back(hwnd);
    }
    return found;
}

std::map<std::string, long> WindowCensus(DWORD pid) {
    std::vector<HWND> roots = TopLevelWindows(pid);
    for (HWND hwnd = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); hwnd != nullptr;
         hwnd = FindWindowExW(HWND_MESSAGE, hwnd, nullptr, nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(hwnd, &owner);
        if (owner == pid) roots.push_back(hwnd);
    }
    std::map<std::string, long> census;
    for (HWND root : roots) {
        ++census[ClassOf(root)];
        for (HWND child : ChildWindows(root)) ++census[ClassOf(child)];
    }
    return census;
}

std::string ClassOf(HWND hwnd) {
    wchar_t name[256] = {};
    const int length = GetClassNameW(hwnd, name, 256);
    return Utf16ToUtf8<wchar_t>(
        std::wstring_view(name, static_cast<std::size_t>(std::max(length, 0))));
}

// Not SMTO_ABORTIFHUNG: wine calls a program hung once it has not read its queue for five
// seconds, which a busy machine causes while the program starts; wait out the timeout instead.
constexpr UINT kWaitEvenIfBusy = SMTO_NORMAL;

std::string TextOf(HWND hwnd) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, kWaitEvenIfBusy, Scaled(5000), &length))
        throw TestFailure("window " + ClassOf(hwnd) + " did not answer WM_GETTEXTLENGTH");
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                             kWaitEvenIfBusy, Scaled(5000), &copied))
        throw TestFailure("window " + ClassOf(hwnd) + " did not answer WM_GETTEXT");
    text.resize(std::min<std::size_t>(copied, length));
    return Utf16ToUtf8<wchar_t>(text);
}

std::vector<HWND> DialogWindows(DWORD pid) {
    std::vector<HWND> dialogs;
    for (HWND hwnd : TopLevelWindows(pid))
        if (ClassOf(hwnd) == "#32770" && IsWindowVisible(hwnd)) dialogs.push_back(hwnd);
    return dialogs;
}

Box ReadBox(HWND hwnd) {
    Box box;
    box.hwnd = hwnd;
    box.caption = TextOf(hwnd);
    box.owner = GetWindow(hwnd, GW_OWNER);
    std::string longest_static;
    for (HWND child : ChildWindows(hwnd)) {
        const std::string cls = ClassOf(child);
        const LONG style = GetWindowLongW(child, GWL_STYLE);
        const bool visible = IsWindowVisible(child);
        if (_stricmp(cls.c_str(), "Button") == 0 && visible) {
            ++box.visible_buttons;
            if (GetDlgCtrlID(child) == IDOK) box.ok_button = true;
        } else if (_stricmp(cls.c_str(), "Static") == 0) {
            if ((style & SS_TYPEMASK) == SS_ICON) {
                DWORD_PTR icon = 0;
                if (visible &&
                    SendMessageTimeoutW(child, STM_GETICON, 0, 0, kWaitEvenIfBusy, Scaled(5000),
                                        &icon) &&
                    icon)
                    box.visible_icon = true;
            } else {
                std::string text = TextOf(child);
                if (text.size() > longest_static.size()) longest_static = text;
            }
        }
    }
    // A message box keeps its text in the static with the identifier 0xFFFF.
    if (HWND text = GetDlgItem(hwnd, 0xFFFF))
        box.text = TextOf(text);
    else
        box.text = longest_static;
    return box;
}

void PressOk(const Box& box) {
    PostMessageW(box.hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box.hwnd, IDOK)));
}

Box WaitForBox(DWORD pid, DWORD milliseconds) {
    const DWORD start = Now();
    for (;;) {
        const auto dialogs = DialogWindows(pid);
        if (!dialogs.empty()) {
            // Let the box finish filling itself in before it is read.
            Sleep(Scaled(50));
            return ReadBox(dialogs.front());
        }
        if (Expired(start, milliseconds)) throw TestFailure("no message box appeared");
        Sleep(kPollMs * 5);
    }
}

AppWindow AppWindow::Find(AppProcess& process, DWORD milliseconds) {
    AppWindow app;
    app.pid_ = process.Pid();
    const DWORD start = Now();
    for (;;) {
        std::size_t best_children = 0;
        for (HWND hwnd : TopLevelWindows(app.pid_)) {
            if (!IsWindowVisible(hwnd) || ClassOf(hwnd) == "#32770") continue;
            if (TextOf(hwnd) != MainCaption()) continue;
            const std::size_t children = ChildWindows(hwnd).size();
            if (children > best_children) {
                best_children = children;
                app.main_ = hwnd;
            }
        }
        // The window is ready once its controls exist: 7 fields, 3 buttons, 2 labels, 3 lamps, the
        // logo.
        if (app.main_ && best_children >= kControlCount) break;
        if (!process.Running()) throw TestFailure("the program ended before showing its window");
        if (Expired(start, milliseconds)) {
            // Name the missing control when the window came up without all of them.
            if (app.main_) app.Identify();
            throw TestFailure("the main window did not appear with its controls");
        }
        Sleep(kPollMs * 5);
    }
    app.thread_ = GetWindowThreadProcessId(app.main_, nullptr);
    app.Identify();
    return app;
}

void AppWindow::Identify() {
    controls_.clear();
    for (HWND child : ChildWindows(main_)) {
        Control control;
        control.hwnd = child;
        control.class_name = ClassOf(child);
        GetWindowRect(child, &control.rect);
        MapWindowPoints(HWND_DESKTOP, main_, reinterpret_cast<POINT*>(&control.rect), 2);
        control.visible = IsWindowVisible(child);
        controls_.push_back(control);
    }
    auto at = [this](Place place, const char* what) {
        for (const Control& control : controls_)
            if (std::abs(control.rect.left - AtSessionScale(place.left)) <= 2 &&
                std::abs(control.rect.top - AtSessionScale(place.top)) <= 2)
                return control.hwnd;
        std::string list;
        for (const Control& control : controls_)
            list += "\n  " + control.class_name + " at (" + std::to_string(control.rect.left) +
                    ", " + std::to_string(control.rect.top) + ")";
        throw TestFailure(std::string("no control found for the ") + what + " at (" +
                          std::to_string(AtSessionScale(place.left)) + ", " +
                          std::to_string(AtSessionScale(place.top)) + "); controls:" + list);
    };
    amplitude_ = at(kAmplitude, "amplitude field");
    frequency_ = at(kFrequency, "frequency field");
    static constexpr const char* kColumns[] = {"displacement", "velocity", "acceleration"};
    for (int i = 0; i < 3; ++i) {
        results_[i] = at(kResults[i], (std::string(kColumns[i]) + " result field").c_str());
        buttons_[i] = at(kButtons[i], (std::string(kColumns[i]) + " button").c_str());
        lamps_[i] = at(kLamps[i], (std::string(kColumns[i]) + " lamp").c_str());
    }
    marker_window_ = at(kModeEcho, "hidden mode echo field");
}

void AppWindow::PostChar(HWND edit, char c) {
    PostMessageW(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
}

void AppWindow::PostText(HWND edit, std::string_view utf8) {
    for (const wchar_t unit : Utf8ToUtf16<wchar_t>(utf8)) PostMessageW(edit, WM_CHAR, unit, 1);
}

void AppWindow::PostKey(HWND target, UINT vk) {
    const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)) << 16;
    PostMessageW(target, WM_KEYDOWN, vk, scan | 1);
    PostMessageW(target, WM_KEYUP, vk, scan | 1 | (LPARAM{1} << 30) | (LPARAM{1} << 31));
    // The character that the program's loop makes of the key is queued behind whatever
    // was posted before it was translated, so the next settling takes one more round.
    translated_pending_ = true;
}

bool AppWindow::PostShiftedKey(HWND target, UINT vk) {
    // Sharing the program's input state lets the driver set the Shift key that the
    // program reads with GetKeyState when it handles the posted key.
    const DWORD self = GetCurrentThreadId();
    if (!AttachThreadInput(self, thread_, TRUE)) return false;
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = keys[VK_LSHIFT] = 0x80;
    SetKeyboardState(keys);
    PostKey(target, vk);
    Settle();
    keys[VK_SHIFT] = keys[VK_LSHIFT] = 0;
    SetKeyboardState(keys);
    AttachThreadInput(self, thread_, FALSE);
    return true;
}

// The program's message loop translates the key-down into the character 8 for the edit.
void AppWindow::PostBackspace(HWND edit) {
    PostKey(edit, VK_BACK);
}

void AppWindow::PostSelectAll(HWND edit) {
    PostMessageW(edit, EM_SETSEL, 0, -1);
}

void AppWindow::PostClick(HWND button) {
    PostMessageW(button, BM_CLICK, 0, 0);
}

void AppWindow::PostMouseClick(HWND target, int x, int y) {
    PostMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageW(target, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

void AppWindow::PostClose() {
    PostMessageW(main_, WM_CLOSE, 0, 0);
}

bool AppWindow::MarkerSeen(std::uint32_t marker) {
    DWORD_PTR limit = 0;
    if (!SendMessageTimeoutW(marker_window_, EM_GETLIMITTEXT, 0, 0, kWaitEvenIfBusy, Scaled(5000),
                             &limit))
        throw TestFailure("the program does not answer (EM_GETLIMITTEXT timed out)");
    return limit == marker;
}

std::vector<Box> AppWindow::Settle() {
    std::vector<Box> boxes;
    for (;;) {
        const std::uint32_t marker = ++marker_;
        PostMessageW(marker_window_, EM_SETLIMITTEXT, marker, 0);
        const DWORD start = Now();
        while (!MarkerSeen(marker)) {
            if (!IsWindow(main_)) throw TestFailure("the main window went away");
            if (Expired(start, Scaled(10000)))
                throw TestFailure("the program did not handle the posted input within " +
                                  std::to_string(Scaled(10000)) + " ms");
            Sleep(kPollMs);
        }
        // Posted input is handled either by the main loop or by the loop of a box that the
        // input opened; in the second case the box is visible by now.
        const auto dialogs = DialogWindows(pid_);
        if (dialogs.empty()) {
            if (!std::exchange(translated_pending_, false)) return boxes;
            continue;
        }
        if (dialogs.size() > 1)
            throw TestFailure(std::to_string(dialogs.size()) + " boxes open at once");
        if (boxes.size() >= 64) throw TestFailure("more than 64 boxes in a row");
        Box box = ReadBox(dialogs.front());
        PressOk(box);
        const DWORD closing = Now();
        while (IsWindow(box.hwnd) && IsWindowVisible(box.hwnd)) {
            if (Expired(closing, Scaled(10000))) throw TestFailure("the box did not close on OK");
            Sleep(kPollMs);
        }
        boxes.push_back(std::move(box));
    }
}

std::vector<Box> AppWindow::SettlePainted() {
    std::vector<Box> boxes = Settle();
    auto pending = [this] {
        if (GetUpdateRect(main_, nullptr, FALSE)) return true;
        for (HWND child : ChildWindows(main_))
            if (IsWindowVisible(child) && GetUpdateRect(child, nullptr, FALSE)) return true;
        return false;
    };
    const DWORD start = Now();
    while (pending()) {
        if (Expired(start, Scaled(10000)))
            throw TestFailure("the program did not paint its window within " +
                              std::to_string(Scaled(10000)) + " ms");
        Sleep(kPollMs);
    }
    for (Box& box : Settle()) boxes.push_back(std::move(box));
    return boxes;
}

std::pair<int, int> AppWindow::Selection(HWND edit) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(edit, EM_GETSEL, 0, 0, kWaitEvenIfBusy, Scaled(5000), &result))
        throw TestFailure("the edit field does not answer EM_GETSEL");
    return {LOWORD(result), HIWORD(result)};
}

HWND AppWindow::Focus() {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(thread_, &info)) return nullptr;
    return info.hwndFocus;
}

LampPixels AppWindow::ReadLamp(int lamp) {
    LampPixels pixels;
    RECT client{};
    GetClientRect(lamps_[lamp], &client);
    POINT origin{0, 0};
    ClientToScreen(lamps_[lamp], &origin);
    const int w = client.right, h = client.bottom;
    if (w <= 0 || h <= 0) return pixels;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, w, h, screen, origin.x, origin.y, SRCCOPY);
    GdiFlush();
    auto at = [&](int x, int y) {
        const DWORD v = static_cast<const DWORD*>(bits)[y * w + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    };
    auto any = [&](int x0, int y0, int x1, int y1, COLORREF colour) {
        for (int y = std::max(0, y0); y <= std::min(h - 1, y1); ++y)
            for (int x = std::max(0, x0); x <= std::min(w - 1, x1); ++x)
                if (at(x, y) == colour) return true;
        return false;
    };
    pixels.centre = at(w / 2, h / 2);
    pixels.corner = at(0, 0);
    pixels.state = pixels.centre == kRed       ? Lamp::On
                   : pixels.centre == kDarkRed ? Lamp::Off
                                               : Lamp::Unknown;
    const int mx = w / 2, my = h / 2;
    pixels.rim_grey = any(0, my - 2, 1, my + 2, kGrey) && any(mx - 2, 0, mx + 2, 1, kGrey);
    pixels.rim_white =
        any(w - 2, my - 2, w - 1, my + 2, kWhite) && any(mx - 2, h - 2, mx + 2, h - 1, kWhite);
    pixels.glint_white = any(w / 5, h / 5, w / 2 - 2, h / 2 - 2, kWhite);
    pixels.glint_red = any(w / 5, h / 5, w / 2 - 2, h / 2 - 2, kRed);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

std::array<LampPixels, 3> AppWindow::WaitLamps(std::string_view pattern, DWORD milliseconds) {
    const DWORD start = Now();
    std::array<LampPixels, 3> lamps;
    for (;;) {
        bool match = true;
        for (int i = 0; i < 3; ++i) {
            lamps[i] = ReadLamp(i);
            const Lamp want = pattern[i] == 'x' ? Lamp::On : Lamp::Off;
            if (lamps[i].state != want) match = false;
        }
        if (match || Expired(start, milliseconds)) return lamps;
        Sleep(kPollMs * 10);
    }
}

}  // namespace vib::e2e
