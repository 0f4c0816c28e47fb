// What the window layer offers the process as a whole, kept in memory: command line, screen,
// clipboard, common controls, registered messages, icons and message boxes.
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/application.hpp"
#include "platform/constants.hpp"
#include "platform/headless/native.hpp"

namespace vib {

namespace {
std::string commandLine;
std::int32_t screenWidth = 1024;
std::int32_t screenHeight = 768;
}  // namespace

std::string ProgramCommandLine() {
    return commandLine;
}
std::string ProgramArgument(int index) {
    return CommandLineArgument(commandLine, index);
}
void SetProgramCommandLine(std::string line) {
    commandLine = std::move(line);
}

std::int32_t ScreenWidth() {
    return screenWidth;
}
std::int32_t ScreenHeight() {
    return screenHeight;
}
void SetHeadlessScreenSize(std::int32_t width, std::int32_t height) {
    screenWidth = width;
    screenHeight = height;
}

void SetClipboardText(std::string_view text) {
    headless::TheModel().Clipboard = std::string(text);
}

bool InitCommonControlsLibrary() {
    return true;
}

std::uint32_t RegisterMessageName(std::string_view name) {
    static std::unordered_map<std::string, std::uint32_t> names;
    const auto [it, added] =
        names.emplace(std::string(name), 0xC000u + static_cast<std::uint32_t>(names.size()));
    return it->second;
}

void* LoadProgramIcon(std::string_view) {
    return nullptr;
}

namespace backend {

// Nobody to ask: OK at once, unless an observer shows the box and brings the answer back.
int SystemMessageBox(const MessageBoxRequest& request) {
    if (headless::ModelObserver* observer = headless::TheModel().Observer) {
        if (const std::optional<int> answer = observer->ShowMessageBox(request)) return *answer;
    }
    return win::IdOk;
}

int QueryScreenPixelsPerInch() {
    return 96;
}

}  // namespace backend

}  // namespace vib
