#include <string>
#include <string_view>

#include "platform/application.hpp"

namespace vib {

namespace {
bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ' && c != '\0';
}
}  // namespace

std::string CommandLineArgument(std::string_view line, int index) {
    std::size_t at = 0;
    for (int n = 0;; ++n) {
        while (at < line.size() && IsBlank(line[at])) ++at;
        if (at >= line.size()) return {};
        std::string argument;
        bool quoted = false;
        while (at < line.size() && (quoted || !IsBlank(line[at]))) {
            if (line[at] == '"') {
                quoted = !quoted;
            } else {
                argument += line[at];
            }
            ++at;
        }
        if (n == index) return argument;
    }
}

}  // namespace vib
