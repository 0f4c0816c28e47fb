// The soak's count of the program's GUI objects: GDI objects from wine's debug trace of the
// program, windows by enumerating them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>

#include "tests/e2e/gdi_trace.hpp"

namespace vib::e2e {

// The environment entry that makes a program write the trace GdiTrace reads. Wine writes it
// to the program's standard error, which it inherits from the driver: the driver's standard
// error must go to the trace file (tools/wine-run: VIBCONV_WINE_LOG).
inline constexpr const char* kGdiTraceDebug = "WINEDEBUG=-all,+pid,+gdi";

// Reads the trace file of one process as it grows.
class GdiTraceFile {
  public:
    GdiTraceFile(const std::string& path, DWORD pid);
    ~GdiTraceFile();
    GdiTraceFile(const GdiTraceFile&) = delete;
    GdiTraceFile& operator=(const GdiTraceFile&) = delete;

    // Reads what was written since the last call.
    const GdiTrace& Update();
    const GdiTrace& Trace() const { return trace_; }
    std::uint64_t Bytes() const { return bytes_; }
    // Closes and deletes the file.
    void Remove();

  private:
    std::string path_;
    HANDLE file_ = INVALID_HANDLE_VALUE;
    GdiTrace trace_;
    std::uint64_t bytes_ = 0;
};

}  // namespace vib::e2e
