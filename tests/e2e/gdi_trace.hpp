// The live GDI objects of one process, read from wine's debug trace with the channels
// "+pid,+gdi". Wine writes a line for every GDI handle a process allocates and frees:
//
//   0104:0108:trace:gdi:alloc_gdi_handle allocated NTGDI_OBJ_BRUSH 0x1100020 1/65536
//   0104:0108:trace:gdi:free_gdi_handle freed NTGDI_OBJ_BRUSH 0x1100020 1/65536
//
// (process id, thread id, then the object's type, its handle and the process's live count:
// after the allocation, before the free). The census keeps its own set of live handles from
// those lines and checks it against wine's count on every line, so a lost or garbled line
// shows up instead of skewing the figures. Lines of other processes are skipped: every
// wine process started with the channel on writes to the same standard error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vib::e2e {

// A GDI object that is live at the point read so far.
struct TracedObject {
    std::uint64_t handle = 0;
    std::string type;
    std::uint64_t line = 0;  // where the trace file tells its allocation, from 1
};

class GdiTrace {
  public:
    explicit GdiTrace(std::uint32_t pid) : pid_(pid) {}

    // Reads the complete lines of the bytes; an unfinished last line waits for the rest.
    void Feed(std::string_view bytes);

    // Live objects by type name ("NTGDI_OBJ_PEN", ...; an unnamed type as "UNKNOWN 0x05").
    std::map<std::string, long> LiveByType() const;
    std::size_t Live() const { return live_.size(); }
    // In the order of their allocation.
    std::vector<TracedObject> LiveObjects() const;
    // Lines of the process read so far, and of them those of the trace function `name`
    // (e.g. "FillRgn").
    std::uint64_t Lines() const { return lines_; }
    std::uint64_t Calls(std::string_view name) const;
    // Where the handles and wine's counts disagree, first ones only.
    const std::vector<std::string>& Problems() const { return problems_; }
    std::uint64_t ProblemCount() const { return problem_count_; }

  private:
    void Line(std::string_view line);
    void Problem(std::string text);

    std::uint32_t pid_;
    std::string pending_;
    struct Allocation {
        std::string type;
        std::uint64_t line = 0;
    };
    std::unordered_map<std::uint64_t, Allocation> live_;  // by handle
    std::map<std::string, std::uint64_t, std::less<>> calls_;
    std::uint64_t lines_ = 0;       // of the process
    std::uint64_t file_lines_ = 0;  // of every process
    std::vector<std::string> problems_;
    std::uint64_t problem_count_ = 0;
};

// Window DCs come from the system's cache, which keeps a DC for every window and way of
// drawing that once needed one and makes a new one the first time a window is drawn another
// way (under a message box, with its frame): a few more DCs after a session are that cache,
// each with the two objects a DC holds (its attribute block, "UNKNOWN 0x5", and its visible
// region). A leak of one object per paint or per action adds hundreds.
inline constexpr long kCachedDcsAllowed = 8;

// Why `after` is not `before` with at most kCachedDcsAllowed cached DCs added; empty when it
// is.
std::string GdiLeak(const std::map<std::string, long>& before,
                    const std::map<std::string, long>& after);

// "NTGDI_OBJ_PEN 3 -> 3, NTGDI_OBJ_REGION 2 -> 5": every type of either census.
std::string CompareCensus(const std::map<std::string, long>& before,
                          const std::map<std::string, long>& after);

}  // namespace vib::e2e
