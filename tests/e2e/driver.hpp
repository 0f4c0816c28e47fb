// Modes of the UI driver; each returns the process exit code (0 = all checks passed).
#pragma once

#include <string>

#include "tests/e2e/ui.hpp"

namespace vib::e2e {

int RunScenarios(const std::string& exe);
int RunSmoke(const std::string& exe);
// The window at the session's pixels per inch: texts fit, controls apart, window on screen.
int RunLayout(const std::string& exe);
struct SoakOptions {
    unsigned seed = 1;
    int actions = 10000;
    int minutes = 20;
    // The file that takes wine's GDI trace of the program (census.hpp); empty: no GDI census.
    std::string gdi_trace;
    // The census must find more GDI objects after the session than before (a leaky build).
    bool expect_leak = false;
};
int RunSoak(const std::string& exe, const SoakOptions& options);
// Writes one line "given,amplitude,frequency,displacement,velocity,acceleration" per case.
int RunAgree(const std::string& exe, unsigned seed, int cases, int minutes,
             const std::string& out_path);

// Collects failed checks with their context instead of stopping at the first one.
class Checker {
  public:
    void Context(std::string context) { context_ = std::move(context); }
    bool Expect(bool ok, const std::string& what, const std::string& expected,
                const std::string& actual);
    bool ExpectText(const std::string& what, const std::string& expected,
                    const std::string& actual) {
        return Expect(expected == actual, what, Quote(expected), Quote(actual));
    }
    int Failures() const { return failures_; }

  private:
    std::string context_;
    int failures_ = 0;
};

// Geometry, styles, captions and the start state of a freshly shown window.
void CheckWindow(AppWindow& app, Checker& check);
// A calculation-error box, byte for byte, owned by the main window with only OK.
void CheckErrorBox(const AppWindow& app, const Box& box, int position, Checker& check);
// Closing the window ends the program with exit code 0.
void CheckClose(AppWindow& app, AppProcess& process, Checker& check);
// "/ih" shows only the information box and ends with exit code 0.
void CheckInfoSwitch(const std::string& exe, const std::string& arguments, Checker& check);

}  // namespace vib::e2e
