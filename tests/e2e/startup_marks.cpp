// vibconv with its start-up steps timed (startup_marks.hpp): the program's own body, with a
// marker installed at its milestones. The last step ends when the message loop first finds
// the queue empty, that is once the shown window has painted.
#include "tests/e2e/startup_marks.hpp"

#include "app/startup.hpp"
#include "platform/application.hpp"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    startup_marks::Entered();
    if (startup_marks::Path() != nullptr) {
        vib::SetStartupMarker(&startup_marks::Mark);
        vib::Application::Instance().OnIdle = [] {
            static bool painted = false;
            if (!painted) startup_marks::Mark("first paint");
            painted = true;
        };
    }
    const int code = vib::RunProgram(vib::ProgramCommandLine());
    startup_marks::Write();
    return code;
}
