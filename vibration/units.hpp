// How a vibration engineer writes an amplitude: the unit, the amplitude form of the sinusoid,
// or a level in decibels; and how the frequency is written. Every unit, form and quantity is one
// row of a table that holds its factor, its level reference, its labels in English and Russian
// and the spellings it is read from; everything else is derived from those rows.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "runtime/real.hpp"
#include "vibration/formulas.hpp"

namespace vib {

enum class Language : int { English, Russian };

enum class AmplitudeForm : int { Peak, PeakToPeak, Rms, Average };

// One of the texts a row is read from, besides its labels. Compared without regard to case,
// Cyrillic letters included.
using Spellings = std::array<std::string_view, 3>;

struct AmplitudeUnit {
    Quantity quantity;
    std::string_view symbol;         // as printed in English, UTF-8
    std::string_view russianSymbol;  // as printed in Russian
    // Size of one unit in the SI unit of the quantity (1 for a level, which has none).
    Real siFactor = 1.0_real;
    Spellings spellings = {};
    std::string_view hint = {};  // an ASCII spelling named beside the symbol in messages: um
    bool level = false;          // decibels: 20·lg(x / x0)
    // A level's reference x0: how many x0 make one SI unit (an exact power of ten), and x0 as
    // written after "re".
    Real referencesPerSi = 1.0_real;
    std::string_view reference = {}, russianReference = {};
};

struct FrequencyUnit {
    std::string_view symbol;
    std::string_view russianSymbol;
    // How many of this unit make one hertz.
    Real perHertz;
    Spellings spellings = {};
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

// Spellings are matched whole, without regard to case ("G" is g, "MM/S" is mm/s, "ДБ" is dB).
// "dB" is the level of the quantity; any other unit must be one of the quantity's own.
const AmplitudeUnit* ParseAmplitudeUnit(std::string_view text, Quantity quantity);
// The quantity a unit text belongs to, when it names one (nullopt for "dB" and unknown texts).
std::optional<Quantity> QuantityOfUnit(std::string_view text);
// True for the spellings of a level.
bool IsLevelUnit(std::string_view text);
const FrequencyUnit* ParseFrequencyUnit(std::string_view text);
std::optional<AmplitudeForm> ParseAmplitudeForm(std::string_view text);

// A quantity's English or Russian name, whole or any unambiguous prefix, in UTF-8, without
// regard to case.
std::optional<Quantity> ParseQuantityName(std::string_view text);

// UTF-8 text with ASCII and Cyrillic capitals made small; other bytes as they are.
std::string FoldCase(std::string_view text);

std::string_view FormName(AmplitudeForm form, Language language = Language::English);
std::string_view QuantityName(Quantity q, Language language = Language::English);
// The Russian name in the genitive case, as in "единица виброскорости".
std::string_view RussianGenitive(Quantity q);
std::string_view UnitSymbol(const AmplitudeUnit& unit, Language language = Language::English);
std::string_view FrequencySymbol(const FrequencyUnit& unit, Language language = Language::English);
// "dB re 1 nm/s" for a level, else the symbol.
std::string UnitLabel(const AmplitudeUnit& unit, Language language = Language::English);
// The unit with the form after it: "mm/s RMS", "dB re 1 nm/s RMS".
std::string ScaleLabel(const AmplitudeScale& scale, Language language = Language::English);
// The units of a quantity (or of all, with nullopt) as a hint: "m/s, mm/s, in/s (ips) or dB".
std::string UnitList(std::optional<Quantity> q, Language language = Language::English);

// Peak amplitude per unit amplitude of the form: 1, 1/2, √2, π/2 (true π).
Real PeakPerForm(AmplitudeForm form);

}  // namespace vib
