/*
 * Tests for DoData, whose Send fires Output with the value read from Source, or with Data when
 * Source has no link or answers Unconnected. The value travels in the caller's own record. The
 * last test wires Send through a Hub to two GetIndexData selectors to show the element driving a
 * selection.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <ostream>
#include <string>

#include "elements/routing/do_data.hpp"
#include "elements/routing/get_index_data.hpp"
#include "elements/routing/hub.hpp"
#include "probes.hpp"

namespace vib::routing_test {
namespace {

struct SendCase {
    const char* name;
    std::optional<TData> answer;  // none: Source not connected
    TData data;
    TData sent;
};

void PrintTo(const SendCase& c, std::ostream* os) {
    *os << c.name;
}

class DoDataSendTest : public DeliveryTest, public ::testing::WithParamInterface<SendCase> {};

TEST_P(DoDataSendTest, SendsSourceThenDataThenNull) {
    const SendCase& c = GetParam();
    Answerer source;
    DoData sender;
    Recorder output;
    if (c.answer) {
        source.Answer = *c.answer;
        sender.Source = source.Link();
    }
    sender.Data = c.data;
    sender.Output = output.Link();

    TData record = TextData("incoming");
    FireEvent(MakeLink<&DoData::Send>(sender, 0), record);

    ASSERT_EQ(output.seen.size(), 1u);
    EXPECT_EQ(output.seen[0].Kind, c.sent.Kind);
    EXPECT_EQ(AsText(output.seen[0]), AsText(c.sent));
    EXPECT_EQ(output.records[0], &record);  // passed on in the caller's record, after Send
}

// A connected Source wins even when it answers Null, so Data 5 is ignored and Null is sent. Data
// is used when Source has no link or answers Unconnected, and with neither set, Null is sent.
INSTANTIATE_TEST_SUITE_P(
    Sources, DoDataSendTest,
    ::testing::Values(SendCase{"SourceNullBeatsData", NullData(), IntegerData(5), NullData()},
                      SendCase{"SourceValue", RealData(2.5), IntegerData(5), RealData(2.5)},
                      SendCase{"UnconnectedUsesData", std::nullopt, IntegerData(0), IntegerData(0)},
                      SendCase{"AnswerUnconnectedUsesData", UnconnectedData(), TextData("d"),
                               TextData("d")},
                      SendCase{"NothingSendsNull", std::nullopt, NullData(), NullData()}),
    [](const auto& info) { return std::string(info.param.name); });

using DoDataTest = DeliveryTest;

// Without an Output link, the caller's record is still overwritten with Data, Integer 9, and is
// left unscheduled.
TEST_F(DoDataTest, UnlinkedOutputLeavesTheValueUnmarked) {
    DoData sender;
    sender.Data = IntegerData(9);
    TData record = TextData("in");
    FireEvent(MakeLink<&DoData::Send>(sender, 0), record);
    EXPECT_FALSE(IsScheduled(record));
    EXPECT_EQ(record.Kind, KindByte(DataKind::Integer));
    EXPECT_EQ(record.IntValue, 9);
}

// A mode change: a hub lets the sender read the mode and hand it to two selectors.
TEST_F(DoDataTest, SendsTheModeToSelectorsThroughAHub) {
    Answerer mode;
    mode.Answer = TextData("1");
    std::array<GetIndexData, 2> selectors;
    std::array<Answerer, 2> formulas;
    formulas[0].Answer = RealData(10.0);
    formulas[1].Answer = RealData(20.0);
    for (GetIndexData& s : selectors) {
        s.SetCount(2);
        s.Source[0] = formulas[0].Link();
        s.Source[1] = formulas[1].Link();
    }
    Hub fan;
    fan.SetOutputCount(2);
    fan.Output[0] = MakeLink<&GetIndexData::SelectIndex>(selectors[0], 0);
    fan.Output[1] = MakeLink<&GetIndexData::SelectIndex>(selectors[1], 0);
    DoData sender;
    sender.Source = mode.Link();
    sender.Output = MakeLink<&Hub::Input>(fan, 0);

    // No record is supplied. Send reads "1" from mode, the hub hands it to both selectors, and
    // each converts it to index 1 and so reads formulas[1], 20.0.
    FireEmptyEvent(MakeLink<&DoData::Send>(sender, 0));

    for (GetIndexData& s : selectors) {
        EXPECT_EQ(s.CurrentIndex, 1);
        TData none;
        EXPECT_EQ(AsReal(PullValue(none, MakeLink<&GetIndexData::Selected>(s, 0), nullptr)), 20.0);
    }
}

}  // namespace
}  // namespace vib::routing_test
