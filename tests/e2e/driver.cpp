// UI driver: starts vibconv.exe and works its window like a user.
//
//   e2e_driver scenarios <vibconv.exe> [--code-page N]
//   e2e_driver smoke <vibconv.exe> [--code-page N]
//   e2e_driver layout <vibconv.exe> [--dpi N]   texts, overlaps and window size at the
//              session's pixels per inch
//   e2e_driver soak <vibconv.exe> [--seed N] [--actions N] [--minutes N]
//              [--gdi-trace FILE [--expect-leak]]
//   e2e_driver agree <vibconv.exe> --out FILE [--seed N] [--cases N] [--minutes N]
//   e2e_driver startup_bench <vibconv.exe> <e2e_bare_window.exe> [<e2e_hand_window.exe>]
//              [--runs N]
//   e2e_driver first_paint <program.exe>   one start, timed to its first painted window (for
//                                          traces: the close is posted right after the paint)
//   e2e_driver startup_phases <program.exe>... [--runs N]   the start-up steps of programs
//              that note them (e2e_vibconv_marked.exe, e2e_hand_window.exe)
//   e2e_driver screenshot <vibconv.exe> [--hold SECONDS]
//
// Exit code 0 when every check passed; each failed check is printed with its step,
// the expected and the actual state. With --code-page the run fails at once unless the
// session's ANSI code page is N: a run meant for another code page cannot pass unnoticed;
// likewise --dpi N for the screen's pixels per inch.
// With --gdi-trace the soak counts the program's GDI objects from wine's trace in FILE, which
// must be where the driver's standard error goes (tools/wine-run: VIBCONV_WINE_LOG); a
// passing run deletes it. --expect-leak turns the check round: it passes when the count grew.
#include "tests/e2e/driver.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace vib::e2e {
namespace {

int Option(int argc, char** argv, const char* name, int fallback) {
    for (int i = 3; i + 1 < argc; ++i)
        if (std::string(argv[i]) == name) return std::atoi(argv[i + 1]);
    return fallback;
}

bool Flag(int argc, char** argv, const char* name) {
    for (int i = 3; i < argc; ++i)
        if (std::string(argv[i]) == name) return true;
    return false;
}

std::string TextOption(int argc, char** argv, const char* name) {
    for (int i = 3; i + 1 < argc; ++i)
        if (std::string(argv[i]) == name) return argv[i + 1];
    return {};
}

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

// A window counts as painted once it is visible and neither it nor any visible child
// still has an update region.
bool Painted(HWND hwnd) {
    if (!IsWindowVisible(hwnd) || GetUpdateRect(hwnd, nullptr, FALSE)) return false;
    for (HWND child : ChildWindows(hwnd))
        if (IsWindowVisible(child) && GetUpdateRect(child, nullptr, FALSE)) return false;
    return true;
}

// Starts the program, times its first painted window and closes it again.
double TimeToFirstPaint(const std::string& exe) {
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    AppProcess process(exe, "");
    HWND shown = nullptr;
    for (;;) {
        for (HWND hwnd : TopLevelWindows(process.Pid())) {
            RECT rect{};
            GetWindowRect(hwnd, &rect);
            if (rect.right - rect.left > 100 && ClassOf(hwnd) != "#32770" && Painted(hwnd))
                shown = hwnd;
        }
        if (shown) break;
        if (!process.Running()) throw TestFailure(exe + " ended before painting a window");
        QueryPerformanceCounter(&end);
        if (Seconds(start, end) > Scaled(30000) / 1000.0)
            throw TestFailure(exe + " painted no window in time");
        Sleep(1);
    }
    QueryPerformanceCounter(&end);
    const double time = Seconds(start, end);
    PostMessageA(shown, WM_CLOSE, 0, 0);
    const auto code = process.WaitExit(Scaled(10000));
    if (!code) throw TestFailure(exe + " did not end after WM_CLOSE");
    if (*code != 0)
        throw TestFailure(exe + " ended with exit code " + std::to_string(*code) +
                          " after WM_CLOSE");
    return time;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Timed {
    const char* name;
    std::string exe;
    std::vector<double> times;
};

double Best(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

void PrintRatio(const Timed& app, const Timed& floor, double goal) {
    const double median = Median(app.times) / Median(floor.times);
    const double best = Best(app.times) / Best(floor.times);
    std::printf("  against the %s: median %.2f, best %.2f", floor.name, median, best);
    if (goal > 0)
        std::printf(" (goal <= %.2f on both: %s)", goal,
                    median <= goal && best <= goal ? "met" : "NOT met");
    std::printf("\n");
}

// Starts vibconv and its yardsticks in turn: the bare window, and (when given) the same window
// written by hand without the element runtime, which vibconv should come within 10% of.
int RunStartupBench(const std::string& app, const std::string& bare, const std::string& hand,
                    int runs) {
    std::vector<Timed> programs = {{"vibconv", app, {}}, {"bare window", bare, {}}};
    if (!hand.empty()) programs.push_back({"hand-written window", hand, {}});
    // One warm-up start of each fills the file cache and the wine server's tables.
    for (const Timed& p : programs) TimeToFirstPaint(p.exe);
    for (int i = 0; i < runs; ++i) {
        // Rotate the order so that no program always runs on a warmer system.
        for (std::size_t k = 0; k < programs.size(); ++k) {
            Timed& p = programs[(k + static_cast<std::size_t>(i)) % programs.size()];
            p.times.push_back(TimeToFirstPaint(p.exe));
        }
        std::printf("  run %d:", i + 1);
        for (const Timed& p : programs) std::printf(" %s %.3f s", p.name, p.times.back());
        std::printf("\n");
        std::fflush(stdout);
    }
    std::printf("start-up to first painted window over %d starts each:\n", runs);
    for (const Timed& p : programs)
        std::printf("  %-20s median %.3f s, best %.3f s\n", p.name, Median(p.times), Best(p.times));
    std::printf("vibconv's ratios:\n");
    PrintRatio(programs[0], programs[1], 0);
    if (programs.size() > 2) PrintRatio(programs[0], programs[2], 1.1);
    return 0;
}

// Programs that note their start-up steps (startup_marks.hpp), started in rotating order
// like the bench: the median time of each step (steps of the same name summed within one
// start), side by side.
int RunStartupPhases(const std::vector<std::string>& exes, int runs) {
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    const std::string path = std::string(folder) + "vibconv-startup-marks.txt";
    SetEnvironmentVariableA("VIBCONV_STARTUP_MARKS", path.c_str());
    struct Program {
        std::string exe;
        std::vector<std::vector<double>> times;  // by step name, one entry per start
        std::vector<double> totals;
    };
    std::vector<Program> programs;
    for (const std::string& exe : exes) programs.push_back({exe, {}, {}});
    std::vector<std::string> names;
    for (const Program& p : programs) TimeToFirstPaint(p.exe);  // warm-up
    for (int i = 0; i < runs; ++i) {
        for (std::size_t k = 0; k < programs.size(); ++k) {
            Program& p = programs[(k + static_cast<std::size_t>(i)) % programs.size()];
            DeleteFileA(path.c_str());
            p.totals.push_back(TimeToFirstPaint(p.exe));
            FILE* in = std::fopen(path.c_str(), "r");
            if (in == nullptr) throw TestFailure(p.exe + " wrote no start-up steps to " + path);
            std::vector<double> start(names.size(), 0.0);
            char line[256];
            while (std::fgets(line, sizeof line, in) != nullptr) {
                const std::string text(line);
                const auto tab = text.find('\t');
                if (tab == std::string::npos) continue;
                const std::string name = text.substr(0, tab);
                const auto n = static_cast<std::size_t>(
                    std::find(names.begin(), names.end(), name) - names.begin());
                if (n == names.size()) names.push_back(name);
                start.resize(names.size(), 0.0);
                start[n] += std::atof(text.c_str() + tab + 1);
            }
            std::fclose(in);
            p.times.resize(names.size());
            for (std::size_t n = 0; n < names.size(); ++n) p.times[n].push_back(start[n]);
        }
    }
    DeleteFileA(path.c_str());
    std::printf("start-up steps, median of %d starts each (ms):\n  %-36s", runs, "");
    for (std::size_t k = 0; k < programs.size(); ++k)
        std::printf(" %10s", ("#" + std::to_string(k + 1)).c_str());
    std::printf("\n");
    std::vector<double> sums(programs.size(), 0.0);
    for (std::size_t n = 0; n < names.size(); ++n) {
        std::printf("  %-36s", names[n].c_str());
        for (std::size_t k = 0; k < programs.size(); ++k) {
            // A step one program does not have counts as 0 in the starts before it was seen.
            std::vector<double> v =
                n < programs[k].times.size() ? programs[k].times[n] : std::vector<double>{0.0};
            v.resize(static_cast<std::size_t>(runs), 0.0);
            sums[k] += Median(v) * 1000;
            std::printf(" %10.2f", Median(v) * 1000);
        }
        std::printf("\n");
    }
    std::printf("  %-36s", "sum of the steps");
    for (double sum : sums) std::printf(" %10.2f", sum);
    std::printf("\n  %-36s", "start to first paint, median");
    for (const Program& p : programs) std::printf(" %10.2f", Median(p.totals) * 1000);
    std::printf("\n  %-36s", "start to first paint, best");
    for (const Program& p : programs) std::printf(" %10.2f", Best(p.totals) * 1000);
    std::printf("\n");
    for (std::size_t k = 0; k < programs.size(); ++k)
        std::printf("  #%zu %s\n", k + 1, programs[k].exe.c_str());
    return 0;
}

int RunScreenshot(const std::string& exe, int hold_seconds) {
    Checker check;
    try {
        AppProcess process(exe, "");
        AppWindow app = AppWindow::Find(process, Scaled(20000));
        for (char c : std::string("0.002")) {
            app.PostChar(app.Amplitude(), c);
            app.Settle();
        }
        app.PostSelectAll(app.Frequency());
        for (char c : std::string("50")) {
            app.PostChar(app.Frequency(), c);
            app.Settle();
        }
        app.PostClick(app.Button(1));
        app.Settle();
        app.WaitLamps("-x-", Scaled(3000));
        // Leave the focus where a user's click would have put it and let the paint settle.
        Sleep(Scaled(500));
        RECT rect{};
        GetWindowRect(app.Main(), &rect);
        std::printf("READY %ld %ld %ld %ld\n", rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top);
        std::fflush(stdout);
        Sleep(static_cast<DWORD>(hold_seconds) * 1000u);
        CheckClose(app, process, check);
    } catch (const TestFailure& failure) {
        check.Expect(false, "screenshot session", "no failure", failure.what());
    }
    return check.Failures() ? 1 : 0;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: e2e_driver scenarios|smoke <vibconv.exe> [--code-page N]\n"
                 "       e2e_driver layout <vibconv.exe> [--dpi N]\n"
                 "       e2e_driver soak <vibconv.exe> [--seed N] [--actions N] [--minutes N]\n"
                 "              [--gdi-trace FILE [--expect-leak]]\n"
                 "       e2e_driver agree <vibconv.exe> --out FILE [--seed N] [--cases N]"
                 " [--minutes N]\n"
                 "       e2e_driver startup_bench <vibconv.exe> <bare_window.exe>"
                 " [<hand_window.exe>] [--runs N]\n"
                 "       e2e_driver first_paint <program.exe>\n"
                 "       e2e_driver startup_phases <program.exe>... [--runs N]\n"
                 "       e2e_driver screenshot <vibconv.exe> [--hold SECONDS]\n");
    return 2;
}

}  // namespace
}  // namespace vib::e2e

int main(int argc, char** argv) {
    using namespace vib::e2e;
    if (argc < 3) return Usage();
    const std::string mode = argv[1];
    const std::string exe = argv[2];
    std::printf("ANSI code page %u\n", GetACP());
    if (const int code_page = Option(argc, argv, "--code-page", 0);
        code_page != 0 && GetACP() != static_cast<UINT>(code_page)) {
        std::printf("FAILED: the session's ANSI code page is %u, not %d\n", GetACP(), code_page);
        return 1;
    }
    std::printf("pixels per inch %d\n", SessionPixelsPerInch());
    if (const int dpi = Option(argc, argv, "--dpi", 0); dpi != 0 && SessionPixelsPerInch() != dpi) {
        std::printf("FAILED: the session's screen has %d pixels per inch, not %d\n",
                    SessionPixelsPerInch(), dpi);
        return 1;
    }
    try {
        if (mode == "scenarios") return RunScenarios(exe);
        if (mode == "layout") return RunLayout(exe);
        if (mode == "smoke") return RunSmoke(exe);
        if (mode == "soak")
            return RunSoak(exe, SoakOptions{
                                    .seed = static_cast<unsigned>(Option(argc, argv, "--seed", 1)),
                                    .actions = Option(argc, argv, "--actions", 10000),
                                    .minutes = Option(argc, argv, "--minutes", 20),
                                    .gdi_trace = TextOption(argc, argv, "--gdi-trace"),
                                    .expect_leak = Flag(argc, argv, "--expect-leak"),
                                });
        if (mode == "agree" && !TextOption(argc, argv, "--out").empty())
            return RunAgree(exe, static_cast<unsigned>(Option(argc, argv, "--seed", 1)),
                            Option(argc, argv, "--cases", 1000),
                            Option(argc, argv, "--minutes", 20), TextOption(argc, argv, "--out"));
        if (mode == "startup_bench" && argc >= 4 && argv[3][0] != '-')
            return RunStartupBench(exe, argv[3], argc >= 5 && argv[4][0] != '-' ? argv[4] : "",
                                   Option(argc, argv, "--runs", 15));
        if (mode == "startup_phases") {
            std::vector<std::string> exes;
            for (int i = 2; i < argc && argv[i][0] != '-'; ++i) exes.push_back(argv[i]);
            return RunStartupPhases(exes, Option(argc, argv, "--runs", 15));
        }
        if (mode == "first_paint") {
            std::printf("first painted window after %.3f s\n", TimeToFirstPaint(exe));
            return 0;
        }
        if (mode == "screenshot") return RunScreenshot(exe, Option(argc, argv, "--hold", 8));
    } catch (const TestFailure& failure) {
        std::printf("FAILED: %s\n", failure.what());
        return 1;
    }
    return Usage();
}
