// Agreement run: seeded random entry texts go into the real window, and every case is written
// as "given,amplitude,frequency,displacement,velocity,acceleration" with the texts the result
// fields show, so that tests/e2e/agreement.py can hold them against vibcalc's output.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "runtime/number_text.hpp"
#include "tests/e2e/driver.hpp"
#include "tests/e2e/entry_cases.hpp"

namespace vib::e2e {
namespace {

std::optional<double> Accepted(const std::string& text) {
    return RealEntryCheck(LowerCaseAscii(text));
}

// The clipboard wants an owner window of ours, or setting its data fails.
class Clipboard {
  public:
    Clipboard()
        : owner_(CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                                 nullptr)) {
        if (!owner_) throw TestFailure("cannot create the clipboard owner window");
    }
    ~Clipboard() { DestroyWindow(owner_); }
    Clipboard(const Clipboard&) = delete;
    Clipboard& operator=(const Clipboard&) = delete;

    void Put(const std::string& text) {
        const DWORD start = GetTickCount();
        while (!OpenClipboard(owner_)) {
            if (GetTickCount() - start > Scaled(5000))
                throw TestFailure("the clipboard stays busy");
            Sleep(5);
        }
        EmptyClipboard();
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
        bool ok = memory != nullptr;
        if (ok) {
            char* data = static_cast<char*>(GlobalLock(memory));
            std::copy(text.begin(), text.end(), data);
            data[text.size()] = '\0';
            GlobalUnlock(memory);
            ok = SetClipboardData(CF_TEXT, memory) != nullptr;
            if (!ok) GlobalFree(memory);
        }
        CloseClipboard();
        if (!ok) throw TestFailure("cannot put text on the clipboard");
    }

  private:
    HWND owner_;
};

const char* const kGiven[] = {"displacement", "velocity", "acceleration"};

}  // namespace

int RunAgree(const std::string& exe, unsigned seed, int cases, int minutes,
             const std::string& out_path) {
    Checker check;
    std::mt19937 rng(seed);
    const DWORD start = GetTickCount();
    const DWORD limit = static_cast<DWORD>(minutes) * 60000u;
    std::printf("agree: seed %u, %d cases, at most %d minutes\n", seed, cases, minutes);
    std::fflush(stdout);
    std::FILE* out = std::fopen(ToWindowsPath(out_path).c_str(), "wb");
    if (!out) {
        std::printf("FAILED: cannot write %s\n", out_path.c_str());
        return 1;
    }
    int done = 0;
    std::size_t boxes_answered = 0;
    try {
        check.Context("agree start-up");
        Clipboard clipboard;
        AppProcess process(exe, "");
        AppWindow app = AppWindow::Find(process, Scaled(20000));
        app.Settle();
        for (; done < cases; ++done) {
            if (GetTickCount() - start > limit) {
                check.Expect(
                    false, "time limit",
                    std::to_string(cases) + " cases in " + std::to_string(minutes) + " minutes",
                    std::to_string(done) + " cases done");
                break;
            }
            // Every tenth case goes in key by key, so that its prefixes run through the
            // program too (a leading "0" in the frequency brings the boxes).
            const EntryCase c = RandomEntryCase(rng, done % 10 == 9, &Accepted);
            check.Context("case " + std::to_string(done) + " (" + kGiven[c.mode] + ", " +
                          Quote(c.amplitude) + ", " + Quote(c.frequency) +
                          (c.typed ? ", typed)" : ", pasted)"));
            app.PostClick(app.Button(c.mode));
            boxes_answered += app.Settle().size();
            const std::pair<HWND, const std::string*> entries[] = {{app.Amplitude(), &c.amplitude},
                                                                   {app.Frequency(), &c.frequency}};
            for (const auto& [field, text] : entries) {
                app.PostSelectAll(field);
                if (c.typed) {
                    for (const char ch : *text) {
                        app.PostChar(field, ch);
                        boxes_answered += app.Settle().size();
                    }
                } else {
                    clipboard.Put(*text);
                    PostMessageA(field, WM_PASTE, 0, 0);
                    boxes_answered += app.Settle().size();
                }
            }
            bool ok = check.ExpectText("amplitude field", c.amplitude, TextOf(app.Amplitude()));
            ok = check.ExpectText("frequency field", c.frequency, TextOf(app.Frequency())) && ok;
            std::string line = std::string(kGiven[c.mode]) + "," + c.amplitude + "," + c.frequency;
            for (int column = 0; column < 3; ++column) line += "," + TextOf(app.Result(column));
            line += "\n";
            std::fwrite(line.data(), 1, line.size(), out);
            if (!ok) break;
            if ((done + 1) % 100 == 0) {
                std::printf("  %d cases, %.1f s\n", done + 1, (GetTickCount() - start) / 1000.0);
                std::fflush(stdout);
            }
        }
        check.Context("agree end");
        CheckClose(app, process, check);
    } catch (const TestFailure& failure) {
        check.Expect(false, "agree run aborted", "no failure", failure.what());
    }
    std::fclose(out);
    std::printf("  %zu message boxes answered\n", boxes_answered);
    std::printf("%s: %d cases, %.1f s, %d failed check(s)\n",
                check.Failures() ? "FAILED" : "PASSED", done, (GetTickCount() - start) / 1000.0,
                check.Failures());
    return check.Failures() ? 1 : 0;
}

}  // namespace vib::e2e
