// Timing of a program's start-up steps, for e2e_driver startup_phases. When the environment
// variable VIBCONV_STARTUP_MARKS names a file, the program writes there, as it ends, one line
// per step: its name and the seconds it took since the step before. The first step runs from
// the creation of the process to the entry point (loader, system libraries, run-time
// start-up). Without the variable nothing is noted.
#pragma once

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace startup_marks {

struct Step {
    const char* name;
    LARGE_INTEGER at;
};
inline Step steps[128];
inline int stepCount = 0;
inline double beforeEntry = 0;

inline const char* Path() {
    return std::getenv("VIBCONV_STARTUP_MARKS");
}

// The end of a step; name is a string literal.
inline void Mark(const char* name) {
    if (stepCount == static_cast<int>(std::size(steps))) return;
    steps[stepCount].name = name;
    QueryPerformanceCounter(&steps[stepCount].at);
    ++stepCount;
}

// Called first thing at the entry point.
inline void Entered() {
    FILETIME created, exited, kernel, user, now;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    GetSystemTimePreciseAsFileTime(&now);
    const auto ticks = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    beforeEntry = static_cast<double>(ticks(now) - ticks(created)) / 1e7;
    Mark("entry");
}

inline void Write() {
    const char* path = Path();
    if (path == nullptr) return;
    FILE* out = std::fopen(path, "w");
    if (out == nullptr) return;
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    std::fprintf(out, "process start to entry\t%.6f\n", beforeEntry);
    for (int i = 1; i < stepCount; ++i) {
        const double seconds =
            static_cast<double>(steps[i].at.QuadPart - steps[i - 1].at.QuadPart) /
            static_cast<double>(frequency.QuadPart);
        std::fprintf(out, "%s\t%.6f\n", steps[i].name, seconds);
    }
    std::fclose(out);
}

}  // namespace startup_marks
