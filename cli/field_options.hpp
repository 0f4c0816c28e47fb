// The unit and form options of convert, table and chart, and how a given quantity is named.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "vibration/scaled_conversion.hpp"

namespace vib {

// Option texts as typed (UTF-8); empty means not given.
struct FieldOptions {
    std::string unit;                  // --unit: of the given amplitude, or dB
    std::string form;                  // --form: of the given amplitude
    std::string frequencyUnit;         // --frequency-unit
    std::string showForm;              // --show-form: of every shown amplitude without its own
    std::array<std::string, 3> shown;  // --displacement, --velocity, --acceleration: UNIT[:FORM]

    // True when any of them is given: the output then names every unit's form.
    bool Any() const;
};

struct RequestOrError {
    std::optional<ConversionRequest> request;
    std::string error;  // one line naming the argument, when there is no request
};

// GIVEN names the quantity ("velocity", "v", "скорость") or a unit of it ("mm/s"). The given
// quantity is shown in its given unit and form unless its own option says otherwise.
RequestOrError BuildRequest(std::string_view given, const FieldOptions& options);

// The parts of a request that do not depend on GIVEN, checked once before any input is read.
std::string CheckOptions(const FieldOptions& options);

// "4.5 mm/s RMS" or, when forms are not stated, "4.5 mm/s".
std::string ScaleText(const AmplitudeScale& scale, bool stateForm);

}  // namespace vib
