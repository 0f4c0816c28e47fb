// The 54 elements of the main window, by the number under which the form creates them.
#pragma once

#include <cstdint>

namespace vib {

enum class Id : std::uint8_t {
    MainWindow = 1,
    AmplitudeEdit = 2,
    FrequencyEdit = 3,
    DisplacementEdit = 4,
    VelocityEdit = 5,
    AccelerationEdit = 6,
    VelocityFromDisplacement = 7,
    AccelerationFromDisplacement = 8,
    Hub9 = 9,
    Hub10 = 10,
    AccelerationFromVelocity = 11,
    VelocityFromVelocity = 12,
    VelocityFromAcceleration = 13,
    AccelerationFromAcceleration = 14,
    Hub15 = 15,
    Hub16 = 16,
    Hub17 = 17,
    ModeButtonsHub = 18,
    DisplacementButton = 19,
    VelocityButton = 20,
    AccelerationButton = 21,
    AmplitudeLabel = 22,
    FrequencyLabel = 23,
    DisplacementFromDisplacement = 24,
    DisplacementFromVelocity = 25,
    DisplacementFromAcceleration = 26,
    DisplacementResultHub = 27,
    VelocityResultHub = 28,
    AccelerationResultHub = 29,
    DisplacementGivenHub = 30,
    AccelerationLampsHub = 31,
    ChanelToIndex32 = 32,
    ModeEcho = 33,
    DisplacementCase = 34,
    VelocityCase = 35,
    AccelerationCase = 36,
    ModeEdit = 37,
    DisplacementLamp = 38,
    VelocityLamp = 39,
    AccelerationLamp = 40,
    VelocityLampsHub = 41,
    DisplacementLampsHub = 42,
    VelocityGivenHub = 43,
    DisplacementSelector = 44,
    VelocitySelector = 45,
    AccelerationSelector = 46,
    AccelerationGivenHub = 47,
    ModeChangedHub = 48,
    ModeReader = 49,
    EventFromData50 = 50,
    ModeIndexHub = 51,
    FrequencyChangedHub = 52,
    AmplitudeChangedHub = 53,
    LogoImage = 54,
};

inline constexpr int ElementCount = 54;
inline constexpr int LinkCount = 89;

constexpr int Number(Id id) {
    return static_cast<int>(id);
}

}  // namespace vib
