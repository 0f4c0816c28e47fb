// Reads conversion cases from standard input and prints the bits of every result, for the
// exact-rational model (tools/vibration-model) to judge. One case per line:
//   GIVEN UNIT FORM AMPLITUDE FREQUENCY FREQUENCY_UNIT D_UNIT D_FORM V_UNIT V_FORM A_UNIT A_FORM
// GIVEN is d, v or a; a unit of "-" means the SI unit. Out: three words, each the double's bits
// in hex or "error".
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "runtime/extended.hpp"
#include "vibration/scaled_conversion.hpp"

namespace {

vib::AmplitudeScale Scale(vib::Quantity q, const std::string& unit, const std::string& form) {
    vib::AmplitudeScale s;
    s.unit = unit == "-" ? &vib::SiUnit(q) : vib::ParseAmplitudeUnit(unit, q);
    s.form = vib::ParseAmplitudeForm(form).value_or(vib::AmplitudeForm::Peak);
    return s;
}

}  // namespace

int main() {
    vib::EnsureExtendedPrecision();
    vib::ScaledConverter converter;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string given, unit, form, amplitude, frequency, frequencyUnit, su[3], sf[3];
        in >> given >> unit >> form >> amplitude >> frequency >> frequencyUnit;
        for (int i = 0; i < 3; ++i) in >> su[i] >> sf[i];
        vib::ConversionRequest r;
        r.given = given == "d"   ? vib::Quantity::Displacement
                  : given == "v" ? vib::Quantity::Velocity
                                 : vib::Quantity::Acceleration;
        r.givenScale = Scale(r.given, unit, form);
        r.frequencyUnit = vib::ParseFrequencyUnit(frequencyUnit);
        for (vib::Quantity q : vib::AllQuantities) {
            r.shown[static_cast<int>(q)] =
                Scale(q, su[static_cast<int>(q)], sf[static_cast<int>(q)]);
        }
        const auto a = vib::ReadEntryText(amplitude), f = vib::ReadEntryText(frequency);
        if (!a || !f || r.givenScale.unit == nullptr || r.frequencyUnit == nullptr) {
            std::printf("refused\n");
            continue;
        }
        const auto results = converter.Convert(r, *a, *f);
        for (int i = 0; i < 3; ++i) {
            std::uint64_t bits;
            std::memcpy(&bits, &results[i].value, 8);
            if (results[i].Ok()) {
                std::printf("%s%016" PRIX64, i ? " " : "", bits);
            } else {
                std::printf("%serror", i ? " " : "");
            }
        }
        std::printf("\n");
    }
    return 0;
}
