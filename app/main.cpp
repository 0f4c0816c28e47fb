// The Windows entry point of the converter.
#include <windows.h>

#include <cstdlib>

#include "app/startup.hpp"
#include "platform/application.hpp"

// A window program has no console to print an uncaught exception's name to, so the library's
// verbose handler (and the symbol demangler it drags in, a sixth of the program) is replaced
// by a plain abort.
namespace __gnu_cxx {
void __verbose_terminate_handler() {
    std::abort();
}
}  // namespace __gnu_cxx

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return vib::RunProgram(vib::ProgramCommandLine());
}
