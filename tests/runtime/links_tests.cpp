/*
 * Tests the event-link runtime: firing records through links built by MakeLink, forwarding
 * scheduled from inside an operation, pulling values from source links with defaults and incoming
 * chains, the init-procedure list and the debug-text hook. Small Element types stand in for real
 * elements. Recorder logs what it receives, Source answers reads with a fixed record, and
 * forwarders schedule the next hop. The LinksTest fixture switches delivery on before each test
 * and off afterwards, because that switch and the debug-text shower are shared by the whole
 * process. DeliveryOffTest instead checks that nothing happens while delivery is off.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/links.hpp"

namespace vib {
namespace {

// Delivery routines are process-wide: every test starts live and leaves them switched off.
class LinksTest : public ::testing::Test {
  protected:
    // Without this, every FireEvent and read below would do nothing, as DeliveryOffTest shows.
    void SetUp() override { EnableDelivery(); }
    void TearDown() override {
        DisableDelivery();
        // Dropping the shower keeps a later ShowDebugText call from landing in the vector that
        // DebugTextGoesToTheInstalledShower filled.
        SetDebugTextShower(nullptr);
    }
};

// Receiver that keeps a copy of every record and link index it is handed, in arrival order, so
// tests can count and inspect deliveries afterwards.
struct Recorder : Element {
    std::vector<TData> seen;
    std::vector<std::uint16_t> indexes;
    // Matches the shape MakeLink binds: the record by reference, plus the index fixed when the
    // link was made.
    void Input(TData& data, std::uint16_t index) {
        seen.push_back(data);
        indexes.push_back(index);
    }
};

// A data source that answers with a fixed record (all fields, Next and mark included).
struct Source : Element {
    TData answer;
    // Holds each record as it arrived, before the answer overwrites it, so tests can see what the
    // caller prepared.
    std::vector<TData> asked;
    // The record is replaced wholesale, so whatever a test plants in answer reaches the reader
    // unfiltered.
    void Read(TData& data, std::uint16_t) {
        asked.push_back(data);
        data = answer;
    }
};

// Replaces the delivered record with a scheduled text value, which shows whether a fire handed
// over the caller's own record or a copy.
struct Overwriter : Element {
    EventLink next;
    // The text lands in data even though next is never connected;
    // FireEventWithCopyLeavesTheCallersRecord only looks at data.
    void Input(TData& data, std::uint16_t) { ScheduleEvent(data, next, TextData("changed")); }
};

// Minimal concrete ArrayValue whose only use is as an address that PullArray must hand back
// unchanged.
struct ArrayStub : ArrayValue {
    bool ReadIndex(const TData&, TData&) const override { return true; }
};
// Same for MatrixValue and PullMatrix.
struct MatrixStub : MatrixValue {
    void ReadCell(std::int32_t, std::int32_t, TData&) const override {}
};

// Compares the value fields and Next one by one; ForwardLink and the scheduled mark are not
// compared.
void ExpectSameValue(const TData& actual, const TData& expected) {
    EXPECT_EQ(actual.Kind, expected.Kind);
    EXPECT_EQ(actual.IntValue, expected.IntValue);
    EXPECT_EQ(actual.TextValue.View(), expected.TextValue.View());
    EXPECT_EQ(actual.RealValue, expected.RealValue);
    EXPECT_EQ(actual.Next, expected.Next);
}

// A default EventLink has no target: firing, reading, firing a copy and firing empty must all
// return without changing the record.
TEST_F(LinksTest, FiringAnUnconnectedLinkLeavesTheRecord) {
    TData record = TextData("keep");
    record.IntValue = 5;
    // Snapshot taken before any call, so each step is checked against the untouched original.
    const TData before = record;
    FireEvent(EventLink{}, record);
    ExpectSameValue(record, before);
    DeliverRead(EventLink{}, record);
    ExpectSameValue(record, before);
    // These last two calls have no record to check; the test only needs them to return.
    FireEventWithCopy(EventLink{}, record);
    FireEmptyEvent(EventLink{});
}

// The index given to MakeLink, 2 here, is what the operation receives as its second argument.
TEST_F(LinksTest, OperationReceivesTheLinkIndex) {
    Recorder r;
    TData record = IntegerData(1);
    FireEvent(MakeLink<&Recorder::Input>(r, 2), record);
    ASSERT_EQ(r.indexes.size(), 1u);
    EXPECT_EQ(r.indexes[0], 2);
}

struct SchedulesOnUnconnected : Element {
    EventLink nowhere;
    // nowhere is never assigned, so this schedules onto an unconnected link.
    void Input(TData& data, std::uint16_t) { ScheduleReal(data, nowhere, 2.5); }
};

// The value still lands in the record: Kind becomes Real and RealValue 2.5. With no link to
// forward to, the record stays unmarked, so nothing runs after Input returns.
TEST_F(LinksTest, SchedulingOntoAnUnconnectedLinkLeavesTheValueUnmarked) {
    SchedulesOnUnconnected element;
    TData record = TextData("in");
    FireEvent(MakeLink<&SchedulesOnUnconnected::Input>(element, 0), record);
    EXPECT_EQ(record.Kind, static_cast<std::uint8_t>(DataKind::Real));
    EXPECT_FALSE(IsScheduled(record));
    EXPECT_EQ(record.RealValue, 2.5);
}

// Where each forwarding operation's frame sits while a chain runs: nested delivery would
// push every later one deeper.
std::uintptr_t lowestFrame = 0;
// Zero in lowestFrame means no frame seen yet; both are reset before the chain runs.
std::uintptr_t highestFrame = 0;

struct Forwarder : Element {
    EventLink next;
    void Input(TData& data, std::uint16_t) {
        // __builtin_frame_address(0) is the GCC/Clang address of the current call's frame. If each
        // hop ran inside the previous one, these addresses would spread out with the chain length.
        const auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
        // The first call takes its frame as is, because a min against the initial 0 would keep 0
        // forever.
        lowestFrame = lowestFrame == 0 ? frame : std::min(lowestFrame, frame);
        highestFrame = std::max(highestFrame, frame);
        // Each hop adds one. Starting from 0 and passing through 100000 Forwarders, the Recorder
        // receives 100000.
        ScheduleInteger(data, next, AsInteger(data) + 1);
    }
};

// A hundred thousand hops: nesting one call per hop would spread the frames far beyond the
// 256-byte window checked below.
TEST_F(LinksTest, LongForwardingChainRunsWithoutNesting) {
    constexpr int kLength = 100000;
    std::vector<Forwarder> chain(kLength);
    Recorder end;
    // Each forwarder points at its successor; the last one is wired to the recorder just after.
    for (int k = 0; k + 1 < kLength; ++k)
        chain[k].next = MakeLink<&Forwarder::Input>(chain[k + 1], 0);
    chain.back().next = MakeLink<&Recorder::Input>(end, 0);
    // The globals are reset here because they persist between test runs in the same process.
    lowestFrame = highestFrame = 0;

    TData record = IntegerData(0);
    FireEvent(MakeLink<&Forwarder::Input>(chain.front(), 0), record);

    // All Input frames must lie within 256 bytes of each other. That holds only if every scheduled
    // forward starts after the previous Input has returned.
    EXPECT_LT(highestFrame - lowestFrame, 256u);
    ASSERT_EQ(end.seen.size(), 1u);
    EXPECT_EQ(end.seen[0].IntValue, kLength);
    // ScheduleInteger leaves the kind Integer at the end of the chain.
    EXPECT_EQ(end.seen[0].Kind, static_cast<std::uint8_t>(DataKind::Integer));
}

// Fires on its own while being delivered, then passes the event on.
struct FiresThenForwards : Element {
    EventLink side;
    EventLink next;
    std::vector<std::string>* log = nullptr;
    // A nested FireEventWithCopy runs its target at once, while ScheduleEvent only marks data, so
    // the target of next runs after "leave" is logged.
    void Input(TData& data, std::uint16_t) {
        log->push_back("enter");
        FireEventWithCopy(side, IntegerData(9));
        // data is its own source here, so the record keeps its value and only gains the forward
        // mark.
        ScheduleEvent(data, next, data);
        log->push_back("leave");
    }
};

struct Logger : Element {
    std::vector<std::string>* log = nullptr;
    std::string name;
    void Input(TData&, std::uint16_t) { log->push_back(name); }
};

// The expected order is enter, side, leave, next: the side fire is delivered during Input, and the
// scheduled forward only after Input returns.
TEST_F(LinksTest, NestedFiringFinishesAndForwardingWaitsForTheReturn) {
    std::vector<std::string> log;
    Logger side, next;
    side.log = next.log = &log;
    side.name = "side";
    next.name = "next";
    FiresThenForwards element;
    element.log = &log;
    element.side = MakeLink<&Logger::Input>(side, 0);
    element.next = MakeLink<&Logger::Input>(next, 0);
    FireEmptyEvent(MakeLink<&FiresThenForwards::Input>(element, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "side", "leave", "next"}));
}

// The same Overwriter shows both paths. Through FireEventWithCopy the caller's 42 stays an
// Integer; through FireEvent the caller's own record becomes "changed".
TEST_F(LinksTest, FireEventWithCopyLeavesTheCallersRecord) {
    Overwriter element;
    TData value = IntegerData(42);
    FireEventWithCopy(MakeLink<&Overwriter::Input>(element, 0), value);
    EXPECT_EQ(value.Kind, static_cast<std::uint8_t>(DataKind::Integer));
    EXPECT_EQ(value.IntValue, 42);

    TData own = IntegerData(42);
    FireEvent(MakeLink<&Overwriter::Input>(element, 0), own);
    EXPECT_EQ(AsText(own), "changed");
}

struct SwitchesOff : Element {
    EventLink next;
    // Switches delivery off from inside an operation, then still schedules a forward.
    void Input(TData& data, std::uint16_t) {
        DisableDelivery();
        ScheduleInteger(data, next, 1);
    }
};

// The forward scheduled after DisableDelivery never reaches the recorder, so switching off takes
// effect in the chain that is already running.
TEST_F(LinksTest, SwitchingDeliveryOffEndsForwarding) {
    SwitchesOff element;
    Recorder after;
    element.next = MakeLink<&Recorder::Input>(after, 0);
    FireEmptyEvent(MakeLink<&SwitchesOff::Input>(element, 0));
    EXPECT_TRUE(after.seen.empty());
}

// Before start-up and after closing, delivery does nothing at all.
struct DeliveryState {
    // Printed by PrintTo and used as the instance name.
    const char* name;
    // Runs in SetUp to bring delivery into the state under test.
    void (*prepare)();
};

// Lets gtest print a parameter by its name rather than as raw bytes.
void PrintTo(const DeliveryState& c, std::ostream* os) {
    *os << c.name;
}

// Not derived from LinksTest, whose SetUp would switch delivery on.
class DeliveryOffTest : public ::testing::TestWithParam<DeliveryState> {
  protected:
    void SetUp() override { GetParam().prepare(); }
    // Leaves delivery off, the same state LinksTest leaves behind.
    void TearDown() override { DisableDelivery(); }
};

// With delivery off, no operation is entered. PullValue returns null, ignores the fallback and
// does not advance incoming. PullInteger gives 0, PullArray null, and QueryLink leaves the kind
// Real instead of marking it Unconnected.
TEST_P(DeliveryOffTest, FiringAndReadingDoNothing) {
    EXPECT_FALSE(DeliveryEnabled());
    Recorder r;
    TData record = IntegerData(3);
    FireEvent(MakeLink<&Recorder::Input>(r, 0), record);
    FireEmptyEvent(MakeLink<&Recorder::Input>(r, 0));
    EXPECT_TRUE(r.seen.empty());
    EXPECT_EQ(record.IntValue, 3);

    Source s;
    s.answer = IntegerData(7);
    const EventLink read = MakeLink<&Source::Read>(s, 0);
    TData incoming = TextData("in");
    const TData fallback = IntegerData(5);
    EXPECT_TRUE(IsNullValue(PullValue(incoming, read, &fallback)));
    EXPECT_EQ(AsText(incoming), "in");
    EXPECT_EQ(PullInteger(read), 0);
    EXPECT_EQ(PullArray(read), nullptr);
    TData queried = RealData(1.5);
    QueryLink(queried, read);
    EXPECT_EQ(queried.Kind, static_cast<std::uint8_t>(DataKind::Real));
    // An empty asked shows that Source::Read was entered by none of the reads above.
    EXPECT_TRUE(s.asked.empty());
}

// Two ways of being off: never switched on in this fixture, and switched on then off again. The
// last lambda names each instance after its name field.
INSTANTIATE_TEST_SUITE_P(States, DeliveryOffTest,
                         ::testing::Values(DeliveryState{"NeverEnabled", [] { DisableDelivery(); }},
                                           DeliveryState{"EnabledThenDisabled",
                                                         [] {
                                                             EnableDelivery();
                                                             DisableDelivery();
                                                         }}),
                         [](const auto& info) { return std::string(info.param.name); });

// PullValue: link first, then the default, then the head of the incoming value.
enum class Link { None, Answers };

// One PullValue scenario: whether a Source is wired, what it answers, an optional default, the
// incoming record, the expected result, and the incoming record afterwards.
struct PullCase {
    const char* name;
    Link link;
    TData answer;
    std::optional<TData> fallback;
    TData incoming;
    TData expected;
    TData incomingAfter;
};

void PrintTo(const PullCase& c, std::ostream* os) {
    *os << c.name;
}

// A record whose only set field is Kind Unconnected. A source answers with this to mean it has
// nothing, and PullValue then moves on to the default and the incoming record.
TData UnconnectedData() {
    TData d;
    d.Kind = static_cast<std::uint8_t>(DataKind::Unconnected);
    return d;
}

// Derives from LinksTest so that delivery is on for every case.
class PullValueTest : public LinksTest, public ::testing::WithParamInterface<PullCase> {};

TEST_P(PullValueTest, PicksTheValueAndAdvancesTheIncomingRecord) {
    const PullCase& c = GetParam();
    Source s;
    s.answer = c.answer;
    // For Link::None the link stays empty and s is never read.
    const EventLink link = c.link == Link::Answers ? MakeLink<&Source::Read>(s, 0) : EventLink{};
    TData incoming = c.incoming;
    // A nullopt fallback becomes a null pointer, meaning no default at all.
    const TData result = PullValue(incoming, link, c.fallback ? &*c.fallback : nullptr);
    EXPECT_EQ(result.Kind, c.expected.Kind);
    EXPECT_EQ(AsText(result), AsText(c.expected));
    // Whichever source the value came from, the result is detached from any chain.
    EXPECT_EQ(result.Next, nullptr);
    EXPECT_EQ(incoming.Kind, c.incomingAfter.Kind);
    EXPECT_EQ(AsText(incoming), AsText(c.incomingAfter));
    if (c.link == Link::Answers) {
        ASSERT_EQ(s.asked.size(), 1u);
        EXPECT_TRUE(IsNullValue(s.asked[0]));  // the source is read into a fresh record
    }
}

// A source that answers, even with null, wins and leaves incoming untouched. An Unconnected answer
// falls to the default, or, with none, to the head of incoming, which then becomes null. A null
// default counts as none: NullDefaultTakesIncoming takes 8 from incoming. A non-null default beats
// incoming and leaves it alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, PullValueTest,
    ::testing::Values(
        PullCase{"SourceNullBeatsDefault", Link::Answers, NullData(), IntegerData(5),
                 TextData("in"), NullData(), TextData("in")},
        PullCase{"SourceValue", Link::Answers, RealData(2.5), IntegerData(5), TextData("in"),
                 RealData(2.5), TextData("in")},
        PullCase{"SourceUnconnectedFallsToDefault", Link::Answers, UnconnectedData(),
                 IntegerData(5), TextData("in"), IntegerData(5), TextData("in")},
        PullCase{"SourceUnconnectedFallsToIncoming", Link::Answers, UnconnectedData(), std::nullopt,
                 TextData("in"), TextData("in"), NullData()},
        PullCase{"NullDefaultTakesIncoming",
                 Link::None,
                 {},
                 NullData(),
                 IntegerData(8),
                 IntegerData(8),
                 NullData()},
        PullCase{"DefaultWithoutLink",
                 Link::None,
                 {},
                 TextData("d"),
                 IntegerData(8),
                 TextData("d"),
                 IntegerData(8)},
        PullCase{"NothingAtAll", Link::None, {}, std::nullopt, NullData(), NullData(), NullData()}),
    [](const auto& info) { return std::string(info.param.name); });

// Each TakeFirst returns the head alone and makes incoming hold the next value in the chain. The
// heads come out as 1, "two" and 3.5; the fourth call gets an empty value whose text is "", and
// incoming stays null.
TEST_F(LinksTest, TakingHeadsWalksAChain) {
    const TData third = RealData(3.5);
    TData second = TextData("two");
    // The chain points at these locals, so they must outlive the loop.
    second.Next = &third;
    TData incoming = IntegerData(1);
    incoming.Next = &second;

    std::vector<std::string> heads;
    for (int k = 0; k < 4; ++k) {
        const TData head = TakeFirst(incoming);
        EXPECT_EQ(head.Next, nullptr);
        heads.push_back(AsText(head));
    }
    EXPECT_EQ(heads, (std::vector<std::string>{"1", "two", "3.5", ""}));
    EXPECT_TRUE(IsNullValue(incoming));
    EXPECT_EQ(incoming.Next, nullptr);
}

// The same precedence holds for text. The source's 12 comes back as "12". With an Unconnected
// answer a non-empty default "d" wins. An empty default counts as none, so the head "in" is taken
// and incoming is left null.
TEST_F(LinksTest, PullTextPrefersLinkThenDefaultThenIncoming) {
    Source s;
    s.answer = IntegerData(12);
    TData incoming = TextData("in");
    EXPECT_EQ(PullText(incoming, MakeLink<&Source::Read>(s, 0), "d"), "12");
    EXPECT_EQ(AsText(incoming), "in");

    s.answer = UnconnectedData();
    EXPECT_EQ(PullText(incoming, MakeLink<&Source::Read>(s, 0), "d"), "d");
    EXPECT_EQ(PullText(incoming, MakeLink<&Source::Read>(s, 0), ""), "in");
    EXPECT_TRUE(IsNullValue(incoming));
}

// A null head with a chain behind it yields "" and keeps its Next, so PullText does not consume
// it.
TEST_F(LinksTest, PullTextOfNullIncomingKeepsTheChain) {
    const TData rest = IntegerData(2);
    TData incoming;
    incoming.Next = &rest;
    EXPECT_EQ(PullText(incoming, EventLink{}, ""), "");
    EXPECT_EQ(incoming.Next, &rest);
}

// Without a link only Kind changes, to Unconnected; the real and integer fields keep 1.25 and 4.
TEST_F(LinksTest, QueryLinkMarksOnlyTheKindWhenUnconnected) {
    TData record = RealData(1.25);
    record.IntValue = 4;
    QueryLink(record, EventLink{});
    EXPECT_EQ(KindOf(record), DataKind::Unconnected);
    EXPECT_EQ(record.RealValue, 1.25);
    EXPECT_EQ(record.IntValue, 4);
}

// The source sees the record as the caller prepared it, with RealValue 1.25, and its answer
// replaces it in place, giving IntValue 6.
TEST_F(LinksTest, QueryLinkHandsThePreparedRecordToTheSource) {
    Source s;
    s.answer = IntegerData(6);
    TData record = RealData(1.25);
    QueryLink(record, MakeLink<&Source::Read>(s, 0));
    ASSERT_EQ(s.asked.size(), 1u);
    EXPECT_EQ(s.asked[0].RealValue, 1.25);
    EXPECT_EQ(record.IntValue, 6);
}

// Text answers are converted the way TextToInteger reads leading digits, so "12ab" gives 12; no
// link gives 0.
TEST_F(LinksTest, PullIntegerConvertsTheAnswer) {
    Source s;
    s.answer = TextData("12ab");
    EXPECT_EQ(PullInteger(MakeLink<&Source::Read>(s, 0)), 12);
    EXPECT_EQ(PullInteger(EventLink{}), 0);
}

// PullArray and PullMatrix return the object only when the answer has their own kind. The other
// kind, an integer, or no link at all gives nullptr.
TEST_F(LinksTest, PullArrayAndMatrixTakeOnlyTheirKind) {
    ArrayStub array;
    MatrixStub matrix;
    Source s;
    const EventLink link = MakeLink<&Source::Read>(s, 0);

    // MakeArray stores the address of array in the answer, and that same pointer must come back.
    MakeArray(s.answer, array);
    EXPECT_EQ(PullArray(link), &array);
    EXPECT_EQ(PullMatrix(link), nullptr);

    MakeMatrix(s.answer, matrix);
    EXPECT_EQ(PullMatrix(link), &matrix);
    EXPECT_EQ(PullArray(link), nullptr);

    s.answer = IntegerData(1);
    EXPECT_EQ(PullArray(link), nullptr);
    EXPECT_EQ(PullArray(EventLink{}), nullptr);
    EXPECT_EQ(PullMatrix(EventLink{}), nullptr);
}

// A source that leaves a scheduled mark must not make the value fire later on its own.
TEST_F(LinksTest, MarkLeftByASourceNeverFires) {
    // stray is the target of the planted mark, and target is where the value is fired on purpose.
    Recorder stray, target;
    const EventLink strayLink = MakeLink<&Recorder::Input>(stray, 0);
    Source s;
    // Plants a scheduled mark aimed at stray inside the source's answer.
    ScheduleInteger(s.answer, strayLink, 3);

    TData incoming;
    // PullValue must strip the mark: firing the value then reaches target once and never reaches
    // stray.
    TData value = PullValue(incoming, MakeLink<&Source::Read>(s, 0), nullptr);
    EXPECT_FALSE(IsScheduled(value));
    FireEvent(MakeLink<&Recorder::Input>(target, 0), value);
    EXPECT_EQ(target.seen.size(), 1u);
    EXPECT_TRUE(stray.seen.empty());
}

// ScheduleEvent copies kind, Next and IntValue from the source record. It stores the address of
// the link object itself in ForwardLink, not a copy.
TEST_F(LinksTest, ScheduleEventCopiesEveryField) {
    const TData rest = IntegerData(2);
    TData source = TextData("s");
    source.IntValue = 9;
    source.Next = &rest;
    const EventLink link{};
    TData record = RealData(1.0);
    ScheduleEvent(record, link, source);
    EXPECT_TRUE(IsScheduled(record));
    EXPECT_EQ(KindOf(record), DataKind::Text);
    EXPECT_EQ(record.ForwardLink, &link);
    EXPECT_EQ(record.Next, &rest);
    EXPECT_EQ(record.IntValue, 9);
}

// Appends its id when initialised, so order records the sequence of Init calls.
struct Counter : Element {
    std::vector<int>* order = nullptr;
    int id = 0;
    void Init() { order->push_back(id); }
};

// Registers one more init procedure while the list is being run.
struct RegistersMore : Element {
    Counter* late = nullptr;
    void Init() {
        // The lambda captures nothing; the element registered with it is passed back and cast to
        // its concrete type.
        RegisterInitProc({[](Element& e) { static_cast<Counter&>(e).Init(); }, late});
    }
};

// Entries registered before RunInitProcs starts run in registration order. The registrar logs
// nothing, so the first run gives 1, 2, while the entry it added waits as the one pending item.
// The second run adds 3 and empties the list, which other tests share.
TEST(InitProcsTest, RunInOrderOnceAndLateEntriesWait) {
    std::vector<int> order;
    Counter a, b, late;
    a.order = b.order = late.order = &order;
    a.id = 1;
    b.id = 2;
    late.id = 3;
    RegistersMore registrar;
    registrar.late = &late;
    // One function serves both a and b; the element pointer in each entry decides which Counter is
    // initialised.
    auto init = [](Element& e) { static_cast<Counter&>(e).Init(); };
    RegisterInitProc({init, &a});
    RegisterInitProc({[](Element& e) { static_cast<RegistersMore&>(e).Init(); }, &registrar});
    RegisterInitProc({init, &b});

    RunInitProcs();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(PendingInitProcs(), 1u);
    RunInitProcs();  // only so that the list is left empty for other tests
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(PendingInitProcs(), 0u);
}

// A global, so that the shower lambda can reach it without capturing anything.
std::vector<std::string> shown;

TEST_F(LinksTest, DebugTextGoesToTheInstalledShower) {
    ShowDebugText("dropped");  // nobody installed: nothing happens
    shown.clear();
    // Each text is copied into a std::string in shown.
    SetDebugTextShower([](std::string_view text) { shown.emplace_back(text); });
    ShowDebugText("syntax");
    // An empty text still reaches the shower, as an empty entry.
    ShowDebugText({});
    EXPECT_EQ(shown, (std::vector<std::string>{"syntax", ""}));
}

}  // namespace
}  // namespace vib
