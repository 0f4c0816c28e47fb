// Small elements that stand on the far side of a routing element's links.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/links.hpp"

// Own namespace: the test groups are linked into one program on some builds.
namespace vib::routing_test {

// Delivery is process-wide: each test runs live and leaves it switched off.
class DeliveryTest : public ::testing::Test {
  protected:
    void SetUp() override { EnableDelivery(); }
    void TearDown() override { DisableDelivery(); }
};

// Records what arrives, in one log shared by several probes when order matters.
struct Recorder : Element {
    std::vector<TData> seen;
    std::vector<const TData*> records;
    std::vector<std::string>* log = nullptr;
    std::string name;

    void Input(TData& data, std::uint16_t) {
        seen.push_back(data);
        records.push_back(&data);
        if (log != nullptr) log->push_back(name + ":" + AsText(data));
    }
    EventLink Link() { return MakeLink<&Recorder::Input>(*this, 0); }
};

// A target that spoils the record it was handed.
struct Spoiler : Element {
    void Input(TData& data, std::uint16_t) { MakeText(data, "spoilt"); }
    EventLink Link() { return MakeLink<&Spoiler::Input>(*this, 0); }
};

// A data source answering with whatever Answer holds at the time of the read.
struct Answerer : Element {
    TData Answer;
    int reads = 0;
    void Read(TData& data, std::uint16_t) {
        ++reads;
        data = Answer;
    }
    EventLink Link() { return MakeLink<&Answerer::Read>(*this, 0); }
};

// Passes the event on by scheduling it, as real forwarding elements do.
struct Relay : Element {
    EventLink Next;
    void Input(TData& data, std::uint16_t) { ScheduleEvent(data, Next, data); }
    EventLink Link() { return MakeLink<&Relay::Input>(*this, 0); }
};

inline TData UnconnectedData() {
    TData d;
    d.Kind = static_cast<std::uint8_t>(DataKind::Unconnected);
    return d;
}

inline std::uint8_t KindByte(DataKind kind) {
    return static_cast<std::uint8_t>(kind);
}

}  // namespace vib::routing_test
