// The converter's window written straight against the system, with no element runtime: the
// same controls, font, icon, logo and lamps, made in the same order. The least any program
// can do to put this window on the screen, so vibconv's start-up time is measured against it
// as well as against the bare window.
#include <windows.h>
// After windows.h:
#include <commctrl.h>

#include <initializer_list>

#include "tests/e2e/startup_marks.hpp"

namespace {

constexpr int kWidth = 561, kHeight = 400;

struct Box {
    int left, top, width, height;
};

struct Child {
    const char* kind;  // the element kind of the converter's, for the start-up steps
    const wchar_t* windowClass;
    const wchar_t* text;
    DWORD style;
    DWORD exStyle;
    Box box;
};

constexpr DWORD kEntry = WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_MULTILINE;
constexpr DWORD kLabel = WS_CHILD | WS_VISIBLE | SS_LEFT;
constexpr DWORD kPainted = WS_CHILD | WS_VISIBLE;
const wchar_t* const kLampClass = L"HandLamp";
const wchar_t* const kLogoClass = L"HandLogo";

// In the order the converter creates them.
const Child kChildren[] = {
    {"Edit", L"EDIT", L"", kEntry | WS_VISIBLE, WS_EX_CLIENTEDGE, {30, 27, 185, 20}},
    {"Edit", L"EDIT", L"1", kEntry | WS_VISIBLE, WS_EX_CLIENTEDGE, {265, 27, 100, 20}},
    {"Edit", L"EDIT", L"", kEntry | WS_VISIBLE, WS_EX_CLIENTEDGE, {265, 82, 180, 20}},
    {"Edit", L"EDIT", L"", kEntry | WS_VISIBLE, WS_EX_CLIENTEDGE, {270, 142, 175, 20}},
    {"Edit", L"EDIT", L"", kEntry | WS_VISIBLE, WS_EX_CLIENTEDGE, {270, 206, 175, 20}},
    {"Button", L"BUTTON", L"Задано виброперемещение, м", kButton, 0, {20, 70, 195, 45}},
    {"Button", L"BUTTON", L"Задана виброскорость, м/с", kButton, 0, {20, 130, 195, 45}},
    {"Button", L"BUTTON", L"Задано виброускорение, м/с2", kButton, 0, {20, 194, 195, 45}},
    {"Label", L"STATIC", L"Задайте величину амплитуды", kLabel, 0, {33, 10, 149, 17}},
    {"Label", L"STATIC", L"Задайте, частоту, Гц", kLabel, 0, {270, 10, 108, 17}},
    {"Edit", L"EDIT", L"Edit", kEntry, WS_EX_CLIENTEDGE, {137, 260, 50, 20}},
    {"Edit", L"EDIT", L"", kEntry | ES_READONLY, WS_EX_CLIENTEDGE, {415, 260, 20, 20}},
    {"LED", kLampClass, L"", kPainted, 0, {485, 75, 25, 25}},
    {"LED", kLampClass, L"", kPainted, 0, {485, 135, 25, 25}},
    {"LED", kLampClass, L"", kPainted, 0, {485, 205, 25, 25}},
    {"Image", kLogoClass, L"", kPainted | WS_DISABLED, 0, {420, 235, 115, 125}},
};

// Drawing tools of the unlit lamps, shared by all three.
struct LampTools {
    HBRUSH face, body;
    HPEN shadow, light, thin, wide;
} tools;
HBITMAP logo;

void PaintLamp(HDC dc) {
    const RECT client{0, 0, 25, 25};
    FillRect(dc, &client, tools.face);
    if (HRGN body = CreateEllipticRgn(0, 0, 25, 25)) {
        FillRgn(dc, body, tools.body);
        DeleteObject(body);
    }
    const HGDIOBJ old = SelectObject(dc, tools.shadow);
    Arc(dc, 0, 0, 25, 25, 25, 0, 0, 25);
    SelectObject(dc, tools.light);
    Arc(dc, 0, 0, 25, 25, 0, 25, 25, 0);
    SelectObject(dc, tools.thin);
    Arc(dc, 5, 5, 20, 20, 13, 5, 5, 13);
    SelectObject(dc, tools.wide);
    Arc(dc, 5, 5, 20, 20, 9, 5, 5, 9);
    SelectObject(dc, old);
}

void PaintLogo(HDC dc) {
    if (HDC source = CreateCompatibleDC(dc)) {
        const HGDIOBJ old = SelectObject(source, logo);
        BitBlt(dc, -2, -2, 120, 130, source, 0, 0, SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
    }
}

LRESULT CALLBACK PaintedProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message != WM_PAINT) return DefWindowProcW(hwnd, message, wparam, lparam);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    wchar_t name[16];
    GetClassNameW(hwnd, name, 16);
    if (lstrcmpW(name, kLampClass) == 0)
        PaintLamp(dc);
    else
        PaintLogo(dc);
    EndPaint(hwnd, &paint);
    return 0;
}

LRESULT CALLBACK MainProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

bool RegisterClasses(HINSTANCE instance, HICON icon) {
    WNDCLASSW main{};
    main.style = CS_DBLCLKS;
    main.lpfnWndProc = MainProc;
    main.hInstance = instance;
    main.hIcon = icon;
    main.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    main.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    main.lpszClassName = L"HandWindow";
    WNDCLASSW painted = main;
    painted.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    painted.lpfnWndProc = PaintedProc;
    painted.hIcon = nullptr;
    painted.hbrBackground = nullptr;
    painted.lpszClassName = kLampClass;
    if (!RegisterClassW(&main) || !RegisterClassW(&painted)) return false;
    painted.lpszClassName = kLogoClass;
    return RegisterClassW(&painted) != 0;
}

// A label is as large as its text, as the converter's labels make themselves.
void FitToText(HWND label, const wchar_t* text, HFONT font) {
    HDC dc = GetDC(label);
    const HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text, lstrlenW(text), &size);
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    SetWindowPos(label, nullptr, 0, 0, size.cx, size.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HFONT MakeFont() {
    LOGFONTW log{};
    HDC screen = GetDC(nullptr);
    log.lfHeight = -MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    log.lfWeight = FW_NORMAL;
    log.lfCharSet = DEFAULT_CHARSET;
    lstrcpyW(log.lfFaceName, L"MS Sans Serif");
    return CreateFontIndirectW(&log);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    startup_marks::Entered();
    InitCommonControls();
    if (HMODULE library = LoadLibraryW(L"comctl32.dll")) {
        using InitEx = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
        const auto initEx = reinterpret_cast<InitEx>(
            reinterpret_cast<void*>(GetProcAddress(library, "InitCommonControlsEx")));
        const INITCOMMONCONTROLSEX classes{sizeof(classes), 0xFF};
        if (initEx) initEx(&classes);
    }
    RegisterWindowMessageW(L"inner message");
    startup_marks::Mark("common controls");
    if (!RegisterClasses(instance, LoadIconW(instance, L"ICON0"))) return 1;
    tools = {GetSysColorBrush(COLOR_BTNFACE),  CreateSolidBrush(RGB(128, 0, 0)),
             CreatePen(PS_SOLID, 1, 0x808080), CreatePen(PS_SOLID, 1, 0xFFFFFF),
             CreatePen(PS_SOLID, 1, 128),      CreatePen(PS_SOLID, 2, 255)};
    logo = LoadBitmapW(instance, L"BITMAP0");
    const HFONT font = MakeFont();
    startup_marks::Mark("classes, tools, font");

    HWND main = CreateWindowExW(
        WS_EX_CONTROLPARENT | WS_EX_WINDOWEDGE, L"HandWindow", L"Преобразование величин",
        WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
        (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2, (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2,
        kWidth, kHeight, nullptr, nullptr, instance, nullptr);
    if (!main) return 1;
    startup_marks::Mark("MainForm");
    int id = 100;
    for (const Child& c : kChildren) {
        HWND child =
            CreateWindowExW(c.exStyle, c.windowClass, c.text, c.style, c.box.left, c.box.top,
                            c.box.width, c.box.height, main,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)), instance, nullptr);
        if (!child) continue;
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (lstrcmpW(c.windowClass, L"STATIC") == 0) FitToText(child, c.text, font);
        startup_marks::Mark(c.kind);
    }
    ShowWindow(main, SW_SHOWNORMAL);
    UpdateWindow(main);
    startup_marks::Mark("show");

    MSG message;
    bool painted = startup_marks::Path() == nullptr;
    for (;;) {
        if (!painted && !PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) {
            startup_marks::Mark("first paint");
            painted = true;
        }
        if (GetMessageW(&message, nullptr, 0, 0) <= 0) break;
        if (!IsDialogMessageW(main, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    startup_marks::Write();
    DeleteObject(font);
    DeleteObject(logo);
    for (HGDIOBJ tool : {static_cast<HGDIOBJ>(tools.body), static_cast<HGDIOBJ>(tools.shadow),
                         static_cast<HGDIOBJ>(tools.light), static_cast<HGDIOBJ>(tools.thin),
                         static_cast<HGDIOBJ>(tools.wide)})
        DeleteObject(tool);
    return 0;
}
