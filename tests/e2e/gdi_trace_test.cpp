// The soak's GDI census is only as good as its reading of wine's trace: a misread line
// would hide a leak or invent one.
#include "tests/e2e/gdi_trace.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace vib::e2e {
namespace {

using Census = std::map<std::string, long>;

struct TraceCase {
    const char* name;
    const char* trace;
    Census live;
    int problems;
};

void PrintTo(const TraceCase& c, std::ostream* out) {
    *out << c.name;
}

class GdiTraceTest : public ::testing::TestWithParam<TraceCase> {};

// Process 0x104 is the one counted; 0x20 is another wine process writing to the same file.
TEST_P(GdiTraceTest, CountsLiveObjectsOfItsProcess) {
    GdiTrace census(0x104);
    census.Feed(GetParam().trace);
    EXPECT_EQ(census.LiveByType(), GetParam().live);
    EXPECT_EQ(census.ProblemCount(), static_cast<std::uint64_t>(GetParam().problems))
        << (census.Problems().empty() ? "" : census.Problems().front());
}

// Byte by byte or all at once, the census must come out the same.
TEST_P(GdiTraceTest, ReadsLinesSplitAcrossReads) {
    GdiTrace whole(0x104), pieces(0x104);
    const std::string trace = GetParam().trace;
    whole.Feed(trace);
    for (const char c : trace) pieces.Feed(std::string_view(&c, 1));
    EXPECT_EQ(pieces.LiveByType(), whole.LiveByType());
    EXPECT_EQ(pieces.ProblemCount(), whole.ProblemCount());
    EXPECT_EQ(pieces.Lines(), whole.Lines());
}

INSTANTIATE_TEST_SUITE_P(
    Traces, GdiTraceTest,
    ::testing::Values(
        TraceCase{"allocations_and_frees",
                  "0104:0108:trace:gdi:alloc_gdi_handle allocated NTGDI_OBJ_BRUSH 0x1100020 "
                  "1/65536\n"
                  "0104:0108:trace:gdi:create_brush 0x1100020\n"
                  "0104:0108:trace:gdi:alloc_gdi_handle allocated NTGDI_OBJ_PEN 0x1300021 "
                  "2/65536\n"
                  "0104:0108:trace:gdi:alloc_gdi_handle allocated NTGDI_OBJ_REGION 0x1040022 "
                  "3/65536\n"
                  "0104:0108:trace:gdi:free_gdi_handle freed NTGDI_OBJ_REGION 0x1040022 "
                  "3/65536\n"
                  "0104:0108:trace:gdi:alloc_gdi_handle allocated NTGDI_OBJ_REGION 0x2040022 "
                  "3/65536\n",
                  {{"NTGDI_OBJ_BRUSH", 1}, {"NTGDI_OBJ_PEN", 1}, {"NTGDI_OBJ_REGION", 1}},
                  0},
        TraceCase{"other_processes_skipped",
                  "0020:0024:trace:gdi:alloc_gdi_handle allocated NTGDI_OBJ_FONT 0x10a0020 "
                  "1/65536\n"
                  "0104:0108:trace:gdi:alloc_gdi_handle allocated NTGDI_OBJ_FONT 0x10a0020 "
                  "1/65536\n"
                  "0020:0024:trace:gdi:free_gdi_handle freed NTGDI_OBJ_FONT 0x10a0020 1/65536\n"
                  "1104:1108:trace:gdi:free_gdi_handle freed NTGDI_OBJ_FONT 0x10a0020 1/65536\n"
                  "0020:0024:trace:gdi:free_gdi_handle freed NTGDI_OBJ_PEN 0x99 7/65536\n",
                  {{"NTGDI_OBJ_FONT", 1}},
                  0},
        TraceCase{"any_thread_of_the_process",
                  "0104:0108:trace:gdi:alloc_gdi_handle allocated NTGDI_OBJ_DC 0x1010030 "
                  "1/65536\n"
                  "0104:0150:trace:gdi:alloc_gdi_handle allocated NTGDI_OBJ_MEMDC 0x1410031 "
                  "2/65536\n"
                  "0104:0150:trace:gdi:free_gdi_handle freed NTGDI_OBJ_DC 0x1010030 2/65536\n",
                  {{"NTGDI_OBJ_MEMDC", 1}},
                  0},
        TraceCase{"unnamed_type_by_its_bits",
                  "0104:0108:trace:gdi:alloc_gdi_handle allocated UNKNOWN 0x1050039 1/65536\n",
                  {{"UNKNOWN 0x5", 1}},
                  0},
        TraceCase{"crlf_and_other_channels",
                  "0104:0108:fixme:gdi:something odd\r\n"
                  "0104:0108:trace:gdi:alloc_gdi_handle allocated NTGDI_OBJ_PEN 0x1300021 "
                  "1/65536\r\n"
                  "0104:0108:err:ntdll:whatever allocated NTGDI_OBJ_PEN 0x1300022 9/65536\r\n",
                  {{"NTGDI_OBJ_PEN", 1}},
                  0},
        // A line lost between two others: wine's count runs ahead of the handles seen.
        TraceCase{"lost_allocation_line",
                  "0104:0108:trace:gdi:alloc_gdi_handle allocated NTGDI_OBJ_PEN 0x1300021 "
                  "1/65536\n"
                  "0104:0108:trace:gdi:alloc_gdi_handle allocated NTGDI_OBJ_PEN 0x1300023 "
                  "3/65536\n",
                  {{"NTGDI_OBJ_PEN", 2}},
                  1},
        // The free of a handle never seen, and so wine's count is off by one as well.
        TraceCase{"free_of_unknown_handle",
                  "0104:0108:trace:gdi:alloc_gdi_handle allocated NTGDI_OBJ_PEN 0x1300021 "
                  "1/65536\n"
                  "0104:0108:trace:gdi:free_gdi_handle freed NTGDI_OBJ_PEN 0x1300077 2/65536\n",
                  {{"NTGDI_OBJ_PEN", 1}},
                  2},
        TraceCase{"second_allocation_of_a_live_handle",
                  "0104:0108:trace:gdi:alloc_gdi_handle allocated NTGDI_OBJ_PEN 0x1300021 "
                  "1/65536\n"
                  "0104:0108:trace:gdi:alloc_gdi_handle allocated NTGDI_OBJ_BRUSH 0x1300021 "
                  "1/65536\n",
                  {{"NTGDI_OBJ_BRUSH", 1}},
                  1},
        TraceCase{"freed_as_another_type",
                  "0104:0108:trace:gdi:alloc_gdi_handle allocated NTGDI_OBJ_PEN 0x1300021 "
                  "1/65536\n"
                  "0104:0108:trace:gdi:free_gdi_handle freed NTGDI_OBJ_BRUSH 0x1300021 1/65536\n",
                  {},
                  1},
        TraceCase{"garbled_count",
                  "0104:0108:trace:gdi:alloc_gdi_handle allocated NTGDI_OBJ_PEN 0x1300021 "
                  "x/65536\n",
                  {},
                  1},
        // The last line is still being written: it counts once it is complete.
        TraceCase{"unfinished_last_line",
                  "0104:0108:trace:gdi:alloc_gdi_handle allocated NTGDI_OBJ_PEN 0x1300021 "
                  "1/65536\n"
                  "0104:0108:trace:gdi:alloc_gdi_handle allocated NTGDI_OBJ_PEN 0x13",
                  {{"NTGDI_OBJ_PEN", 1}},
                  0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GdiTraceCalls, CountsTheTraceFunctionsOfItsProcess) {
    GdiTrace census(0x104);
    census.Feed(
        "0104:0108:trace:gdi:FillRgn 0x1234 0x5678\n"
        "0104:0108:trace:gdi:FillRgn 0x1234 0x5678\n"
        "0020:0024:trace:gdi:FillRgn 0x1234 0x5678\n"
        "0104:0108:trace:gdi:Arc 1 2 3 4\n");
    EXPECT_EQ(census.Calls("FillRgn"), 2u);
    EXPECT_EQ(census.Calls("Arc"), 1u);
    EXPECT_EQ(census.Calls("LineTo"), 0u);
    EXPECT_EQ(census.Lines(), 3u);
}

// A leak is found by the line that allocated what is left over.
TEST(GdiTraceObjects, TellWhereEachLiveObjectWasAllocated) {
    GdiTrace census(0x104);
    census.Feed(
        "0104:0108:trace:gdi:alloc_gdi_handle allocated NTGDI_OBJ_PEN 0x1300021 1/65536\n"
        "0020:0024:trace:gdi:alloc_gdi_handle allocated NTGDI_OBJ_PEN 0x1300021 1/65536\n"
        "0104:0108:trace:gdi:alloc_gdi_handle allocated NTGDI_OBJ_REGION 0x1040022 2/65536\n"
        "0104:0108:trace:gdi:free_gdi_handle freed NTGDI_OBJ_PEN 0x1300021 2/65536\n"
        "0104:0108:trace:gdi:alloc_gdi_handle allocated NTGDI_OBJ_BRUSH 0x1100023 2/65536\n");
    const std::vector<TracedObject> live = census.LiveObjects();
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(live[0].handle, 0x1040022u);
    EXPECT_EQ(live[0].type, "NTGDI_OBJ_REGION");
    EXPECT_EQ(live[0].line, 3u);
    EXPECT_EQ(live[1].handle, 0x1100023u);
    EXPECT_EQ(live[1].line, 5u);
}

struct LeakCase {
    const char* name;
    Census after;  // against kBefore
    bool leak;
};

void PrintTo(const LeakCase& c, std::ostream* out) {
    *out << c.name;
}

const Census kBefore{{"NTGDI_OBJ_BRUSH", 35},
                     {"NTGDI_OBJ_DC", 45},
                     {"NTGDI_OBJ_PEN", 24},
                     {"NTGDI_OBJ_REGION", 43},
                     {"UNKNOWN 0x5", 45}};

Census With(std::initializer_list<std::pair<const char*, long>> changes) {
    Census after = kBefore;
    for (const auto& [type, change] : changes) after[type] += change;
    return after;
}

class GdiLeakTest : public ::testing::TestWithParam<LeakCase> {};

// The system's DC cache may grow a little; nothing else may change.
TEST_P(GdiLeakTest, TellsALeakFromTheSystemsDcCache) {
    const std::string why = GdiLeak(kBefore, GetParam().after);
    EXPECT_EQ(!why.empty(), GetParam().leak) << why;
}

INSTANTIATE_TEST_SUITE_P(
    Censuses, GdiLeakTest,
    ::testing::Values(
        LeakCase{"same", kBefore, false},
        LeakCase{"two_cached_dcs",
                 With({{"NTGDI_OBJ_DC", 2}, {"UNKNOWN 0x5", 2}, {"NTGDI_OBJ_REGION", 2}}), false},
        LeakCase{"cache_at_its_allowance",
                 With({{"NTGDI_OBJ_DC", kCachedDcsAllowed},
                       {"UNKNOWN 0x5", kCachedDcsAllowed},
                       {"NTGDI_OBJ_REGION", kCachedDcsAllowed}}),
                 false},
        LeakCase{"more_dcs_than_a_cache_makes",
                 With({{"NTGDI_OBJ_DC", kCachedDcsAllowed + 1},
                       {"UNKNOWN 0x5", kCachedDcsAllowed + 1},
                       {"NTGDI_OBJ_REGION", kCachedDcsAllowed + 1}}),
                 true},
        LeakCase{"one_region", With({{"NTGDI_OBJ_REGION", 1}}), true},
        LeakCase{"regions_beside_cached_dcs",
                 With({{"NTGDI_OBJ_DC", 2}, {"UNKNOWN 0x5", 2}, {"NTGDI_OBJ_REGION", 126}}), true},
        LeakCase{"one_pen", With({{"NTGDI_OBJ_PEN", 1}}), true},
        LeakCase{"a_type_new_after_the_session", With({{"NTGDI_OBJ_FONT", 1}}), true},
        LeakCase{"a_dc_without_its_objects", With({{"NTGDI_OBJ_DC", 1}}), true},
        LeakCase{"fewer_brushes", With({{"NTGDI_OBJ_BRUSH", -1}}), true},
        LeakCase{"a_type_gone",
                 [] {
                     Census after = kBefore;
                     after.erase("NTGDI_OBJ_PEN");
                     return after;
                 }(),
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CompareCensus, NamesEveryTypeOfEitherSide) {
    EXPECT_EQ(CompareCensus({{"NTGDI_OBJ_PEN", 3}, {"NTGDI_OBJ_FONT", 2}},
                            {{"NTGDI_OBJ_PEN", 3}, {"NTGDI_OBJ_REGION", 4}}),
              "NTGDI_OBJ_FONT 2 -> 0, NTGDI_OBJ_PEN 3 -> 3, NTGDI_OBJ_REGION 0 -> 4");
}

}  // namespace
}  // namespace vib::e2e
