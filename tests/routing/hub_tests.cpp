/*
 * Tests for Hub, which fires each connected entry of Output in order with the value given to
 * Input. Each output gets its own copy, and events scheduled by one output are delivered before
 * the next output fires. The number of outputs fired never exceeds the size of the Output list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "elements/routing/hub.hpp"
#include "probes.hpp"

namespace vib::routing_test {
namespace {

using HubTest = DeliveryTest;

TEST_F(HubTest, LaterOutputsSeeTheValueAsItArrived) {
    Hub hub;
    hub.SetOutputCount(3);
    Spoiler spoiler;
    Recorder second, third;
    hub.Output[0] = spoiler.Link();
    hub.Output[1] = second.Link();
    hub.Output[2] = third.Link();

    // Spoiler on output 0 rewrites its record, yet outputs 1 and 2 and the caller's value still
    // hold 7.
    TData value = IntegerData(7);
    FireEvent(MakeLink<&Hub::Input>(hub, 1), value);

    ASSERT_EQ(second.seen.size(), 1u);
    ASSERT_EQ(third.seen.size(), 1u);
    EXPECT_EQ(second.seen[0].Kind, KindByte(DataKind::Integer));
    EXPECT_EQ(second.seen[0].IntValue, 7);
    EXPECT_EQ(AsText(third.seen[0]), "7");
    EXPECT_EQ(value.Kind, KindByte(DataKind::Integer));
    EXPECT_EQ(value.IntValue, 7);
}

TEST_F(HubTest, EachOutputFinishesItsChainBeforeTheNext) {
    std::vector<std::string> log;
    Recorder a, b;
    a.log = b.log = &log;
    a.name = "a";
    b.name = "b";
    Relay relay;
    // Relay forwards by scheduling, so "a:v" logged before "b:v" shows that output 0's scheduled
    // event is delivered before output 1 fires.
    relay.Next = a.Link();

    Hub hub;
    hub.SetOutputCount(2);
    hub.Output[0] = relay.Link();
    hub.Output[1] = b.Link();
    TData value = TextData("v");
    FireEvent(MakeLink<&Hub::Input>(hub, 0), value);
    EXPECT_EQ(log, (std::vector<std::string>{"a:v", "b:v"}));
}

TEST_F(HubTest, OutputCountZeroFiresNothing) {
    Hub hub;
    Recorder r;
    hub.SetOutputCount(1);
    hub.Output[0] = r.Link();
    // Shrinking to 0 also empties the Output list, dropping the link set above.
    hub.SetOutputCount(0);
    FireEmptyEvent(MakeLink<&Hub::Input>(hub, 0));
    EXPECT_TRUE(r.seen.empty());
    EXPECT_TRUE(hub.Output.empty());
}

TEST_F(HubTest, UnconnectedOutputsAreSkipped) {
    Hub hub;
    Recorder first, last;
    hub.SetOutputCount(3);
    hub.Output[0] = first.Link();
    hub.Output[2] = last.Link();
    FireEmptyEvent(MakeLink<&Hub::Input>(hub, 0));
    EXPECT_EQ(first.seen.size(), 1u);
    EXPECT_EQ(last.seen.size(), 1u);
}

// A count above 255 must not be cut to its low byte and silently drop outputs.
TEST_F(HubTest, CountAboveOneByteFiresEveryOutput) {
    Hub hub;
    Recorder r;
    hub.SetOutputCount(300);
    for (EventLink& output : hub.Output) output = r.Link();
    FireEmptyEvent(MakeLink<&Hub::Input>(hub, 0));
    EXPECT_EQ(r.seen.size(), 300u);
}

TEST_F(HubTest, CountWrittenPastTheListStopsAtItsEnd) {
    Hub hub;
    Recorder r;
    hub.SetOutputCount(2);
    hub.Output[0] = hub.Output[1] = r.Link();
    // OutputCount is set by hand beyond the two entries, yet only the two existing links fire.
    hub.OutputCount = 5;
    FireEmptyEvent(MakeLink<&Hub::Input>(hub, 0));
    EXPECT_EQ(r.seen.size(), 2u);
}

}  // namespace
}  // namespace vib::routing_test
