// Text output in the terminal's encoding: UTF-8 on Linux, the console's code page on Windows.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace vib {

// Makes stdout and stderr binary and buffered for bulk output.
void PrepareConsole();

// Writes UTF-8 text converted to the terminal's encoding.
void WriteText(std::FILE* stream, std::string_view utf8);
// UTF-8 text in the terminal's encoding.
std::string TerminalText(std::string_view utf8);

// Reads a command-line or input text from the terminal's encoding into UTF-8.
std::string TerminalToUtf8(std::string_view text);

// The program's arguments after its name, in UTF-8. On Windows they are taken from the
// system's UTF-16 command line, so a word in any script arrives whatever the code page.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// On Windows, whether the user's interface language is Russian; false elsewhere, where the
// locale's environment tells.
bool SystemLanguageIsRussian();

// std::fopen for a file name in UTF-8.
std::FILE* OpenFile(const std::string& utf8Name, const char* mode);

}  // namespace vib
