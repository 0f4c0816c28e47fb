// The Windows entry point of the converter.
#include <windows.h>

#include "app/startup.hpp"
#include "platform/application.hpp"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return vib::RunProgram(vib::ProgramCommandLine());
}
