// How a vibration engineer writes an amplitude: the unit, the amplitude form of the sinusoid,
// or a level in decibels; and how the frequency is written.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "runtime/real.hpp"
#include "vibration/formulas.hpp"

namespace vib {

enum class AmplitudeForm : int { Peak, PeakToPeak, Rms, Average };

struct AmplitudeUnit {
    Quantity quantity;
    std::string_view symbol;  // as printed, UTF-8
    // Size of one unit in the SI unit of the quantity; for a level, its reference value.
    Real siFactor;
    bool level = false;  // decibels: 20·lg(x / siFactor)
};

struct FrequencyUnit {
    std::string_view symbol;
    // How many of this unit make one hertz.
    Real perHertz;
};

// How an amplitude is written: its unit and form.
struct AmplitudeScale {
    const AmplitudeUnit* unit = nullptr;
    AmplitudeForm form = AmplitudeForm::Peak;
};

// The SI unit of a quantity, as the window shows it.
const AmplitudeUnit& SiUnit(Quantity q);
// Peak amplitude in the SI unit of the quantity, the window's own scale.
AmplitudeScale SiPeak(Quantity q);
const FrequencyUnit& Hertz();

std::span<const AmplitudeUnit> AllAmplitudeUnits();
std::span<const FrequencyUnit> AllFrequencyUnits();

// Spellings are matched whole, ASCII letters in any case ("G" is g, "MM/S" is mm/s). "dB" is the
// level of the quantity; any other unit must be one of the quantity's own.
const AmplitudeUnit* ParseAmplitudeUnit(std::string_view text, Quantity quantity);
// The quantity a unit text belongs to, when it names one (nullopt for "dB" and unknown texts).
std::optional<Quantity> QuantityOfUnit(std::string_view text);
const FrequencyUnit* ParseFrequencyUnit(std::string_view text);
std::optional<AmplitudeForm> ParseAmplitudeForm(std::string_view text);

// A quantity's English or Russian name, whole or any unambiguous prefix, in UTF-8; ASCII
// letters in any case.
std::optional<Quantity> ParseQuantityName(std::string_view text);

std::string_view FormName(AmplitudeForm form);
std::string_view QuantityName(Quantity q);
// "dB re 1 nm/s" for a level, else the symbol.
std::string UnitLabel(const AmplitudeUnit& unit);
// The unit with the form after it: "mm/s RMS", "dB re 1 nm/s RMS".
std::string ScaleLabel(const AmplitudeScale& scale);

// Peak amplitude per unit amplitude of the form: 1, 1/2, √2, π/2 (true π).
Real PeakPerForm(AmplitudeForm form);

}  // namespace vib
