/*
 * Tests for GetIndexData, which keeps a list of Source links sized by SetCount and a CurrentIndex
 * set by SelectIndex. SelectIndex converts the request to an integer and reports it on
 * IndexSelected. It keeps the request as CurrentIndex only when it lies inside the list, and sets
 * -1 otherwise. Selected then asks the chosen source afresh on each read, or gives Null when
 * nothing is chosen.
 */
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "elements/routing/get_index_data.hpp"
#include "probes.hpp"

namespace vib::routing_test {
namespace {

// A selector over three sources answering "s0", "s1" and "s2".
class SelectorTest : public DeliveryTest {
  protected:
    GetIndexData selector;
    std::array<Answerer, 3> sources;
    Recorder selected;

    void SetUp() override {
        DeliveryTest::SetUp();
        selector.SetCount(3);
        for (std::size_t k = 0; k < sources.size(); ++k) {
            sources[k].Answer = TextData("s" + std::to_string(k));
            selector.Source[k] = sources[k].Link();
        }
        selector.IndexSelected = selected.Link();
    }

    // Fires a copy, so the caller's value is left as it was.
    void Select(const TData& value) {
        FireEventWithCopy(MakeLink<&GetIndexData::SelectIndex>(selector, 0), value);
    }

    TData Read() {
        TData record;
        DeliverRead(MakeLink<&GetIndexData::Selected>(selector, 0), record);
        return record;
    }
};

// requested is the integer IndexSelected must report, and current is the CurrentIndex expected
// afterwards, -1 when out of range.
struct SelectCase {
    const char* name;
    TData request;
    std::int32_t requested;
    std::int32_t current;
};

void PrintTo(const SelectCase& c, std::ostream* os) {
    *os << c.name;
}

class SelectIndexTest : public SelectorTest, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(SelectIndexTest, SelectsInRangeAndReportsTheRequest) {
    const SelectCase& c = GetParam();
    Select(IntegerData(1));  // a previous selection that an out-of-range one must clear
    Select(c.request);
    EXPECT_EQ(selector.CurrentIndex, c.current);
    // There are two reports, one per Select, because every request is reported whether or not it
    // is in range.
    ASSERT_EQ(selected.seen.size(), 2u);
    EXPECT_EQ(selected.seen[1].Kind, KindByte(DataKind::Integer));
    EXPECT_EQ(selected.seen[1].IntValue, c.requested);

    const TData read = Read();
    if (c.current < 0) {
        EXPECT_TRUE(IsNullValue(read));
    } else {
        EXPECT_EQ(AsText(read), "s" + std::to_string(c.current));
    }
}

// Requests go through integer conversion, where halves round to even: 1.5 gives 2 and 0.5 gives 0,
// while "abc", " 2" and Null all give 0. 65536 would be index 0 if cut to its low 16 bits, and
// current -1 shows it is compared whole.
INSTANTIATE_TEST_SUITE_P(Requests, SelectIndexTest,
                         ::testing::Values(SelectCase{"TextTwo", TextData("2"), 2, 2},
                                           SelectCase{"TextThree", TextData("3"), 3, -1},
                                           SelectCase{"MinusOne", IntegerData(-1), -1, -1},
                                           SelectCase{"RealTieToEven", RealData(1.5), 2, 2},
                                           SelectCase{"RealTieDown", RealData(0.5), 0, 0},
                                           SelectCase{"TextNotANumber", TextData("abc"), 0, 0},
                                           SelectCase{"TextWithBlank", TextData(" 2"), 0, 0},
                                           SelectCase{"NullSelectsZero", NullData(), 0, 0},
                                           SelectCase{"FarOutOfRange", IntegerData(65536), 65536,
                                                      -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelectorTest, NothingSelectedReadsNull) {
    EXPECT_EQ(selector.CurrentIndex, -1);
    EXPECT_TRUE(IsNullValue(Read()));
    // No source is asked while the index is -1.
    EXPECT_EQ(sources[0].reads, 0);
}

TEST_F(SelectorTest, EveryReadAsksTheSourceAgain) {
    Select(IntegerData(1));
    EXPECT_EQ(AsText(Read()), "s1");
    sources[1].Answer = RealData(2.5);
    EXPECT_EQ(Read().RealValue, 2.5);
    EXPECT_EQ(sources[1].reads, 2);
}

TEST_F(SelectorTest, SourceWithoutLinkReadsUnconnected) {
    selector.Source[2] = EventLink{};
    Select(IntegerData(2));
    EXPECT_EQ(KindOf(Read()), DataKind::Unconnected);
}

// Without an IndexSelected link, the converted request stays in the caller's record, so Text "2"
// becomes Integer 2.
TEST_F(SelectorTest, UnlinkedIndexSelectedLeavesTheRequestInTheRecord) {
    selector.IndexSelected = EventLink{};
    TData record = TextData("2");
    FireEvent(MakeLink<&GetIndexData::SelectIndex>(selector, 0), record);
    EXPECT_EQ(record.Kind, KindByte(DataKind::Integer));
    EXPECT_EQ(record.IntValue, 2);
}

TEST_F(SelectorTest, ResettingTheCountForgetsTheSelection) {
    Select(IntegerData(2));
    // SetCount keeps existing links, adds unconnected ones and clears the selection to -1.
    selector.SetCount(5);
    EXPECT_EQ(selector.CurrentIndex, -1);
    EXPECT_FALSE(selector.Source[4].Connected());
    EXPECT_TRUE(selector.Source[2].Connected());
}

// A new selector has CurrentIndex 0 and no sources; reading it must not run past the list.
TEST(FreshSelectorTest, ReadBeforeTheCountIsSetGivesNull) {
    // This is a plain TEST rather than DeliveryTest, so delivery is switched on and off by hand.
    EnableDelivery();
    GetIndexData selector;
    EXPECT_EQ(selector.CurrentIndex, 0);
    TData record = IntegerData(4);
    DeliverRead(MakeLink<&GetIndexData::Selected>(selector, 0), record);
    EXPECT_TRUE(IsNullValue(record));
    DisableDelivery();
}

}  // namespace
}  // namespace vib::routing_test
