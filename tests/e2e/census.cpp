#include "tests/e2e/census.hpp"

#include <vector>

#include "runtime/cp1251.hpp"
#include "tests/e2e/ui.hpp"

namespace vib::e2e {

GdiTraceFile::GdiTraceFile(const std::string& path, DWORD pid) : path_(path), trace_(pid) {
    // Others keep writing and may delete it: share everything.
    file_ = CreateFileW(Utf8ToUtf16<wchar_t>(ToWindowsPath(path)).c_str(), GENERIC_READ,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file_ == INVALID_HANDLE_VALUE)
        throw TestFailure("cannot open the trace file " + path + " (error " +
                          std::to_string(GetLastError()) + ")");
}

GdiTraceFile::~GdiTraceFile() {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
}

const GdiTrace& GdiTraceFile::Update() {
    std::vector<char> buffer(1 << 20);
    DWORD read = 0;
    while (file_ != INVALID_HANDLE_VALUE &&
           ReadFile(file_, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr) &&
           read > 0) {
        bytes_ += read;
        trace_.Feed(std::string_view(buffer.data(), read));
    }
    return trace_;
}

void GdiTraceFile::Remove() {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
    DeleteFileW(Utf8ToUtf16<wchar_t>(ToWindowsPath(path_)).c_str());
}

}  // namespace vib::e2e
