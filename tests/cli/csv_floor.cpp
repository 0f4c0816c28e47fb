// The floor for the console program's CSV throughput: the same conversions written directly
// in C++, read with strtod and written with snprintf("%.15g"). No validation, no evaluator.
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main() {
    constexpr double pi = 3.141592654;
    static char out[1 << 16];
    std::setvbuf(stdout, out, _IOFBF, sizeof out);
    char line[4096];
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        line[std::strcspn(line, "\r\n")] = '\0';
        char* amplitudeText = std::strchr(line, ',');
        if (amplitudeText == nullptr) continue;
        char* frequencyText = std::strchr(amplitudeText + 1, ',');
        if (frequencyText == nullptr) continue;
        const double a = std::strtod(amplitudeText + 1, nullptr);
        const double f = std::strtod(frequencyText + 1, nullptr);
        double d = 0, v = 0, acc = 0;
        switch (line[0]) {
            case 'd':
                d = a, v = 2.0 * a * f * pi, acc = 4.0 * a * f * pi * f * pi;
                break;
            case 'v':
                d = a / f / pi / 2.0, v = a, acc = 2.0 * a * f * pi;
                break;
            default:
                d = a / f / f / 4.0 / pi / pi, v = a / f / 2.0 / pi, acc = a;
                break;
        }
        std::printf("%s,%.15g,%.15g,%.15g\n", line, d, v, acc);
    }
    return 0;
}
