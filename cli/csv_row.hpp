// Numbers in CSV fields, read and written, and the columns one conversion adds to a row:
// shared by converted input lines, tables and the chart's point files.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "vibration/scaled_conversion.hpp"

namespace vib {

// A field read as the window's entry field reads it; with decimalComma, "0,5" is 0.5.
std::optional<double> ReadCsvNumber(std::string_view text, bool decimalComma);

// The window's number text, with a decimal comma for spreadsheets that read one.
std::string CsvNumber(double value, bool decimalComma);

// What failed in a conversion at `frequency`, in the answer's language, said of the input: a
// frequency of 0 leaves the quantities that divide by it undefined, and a value the formula
// cannot reach is beyond the range of numbers. Empty when nothing failed.
std::string FailuresText(const std::array<FieldResult, 3>& results, double frequency);

// Appends a delimiter and a value for each quantity (empty where it failed), then one error
// column naming every failure. Returns whether all three were converted.
bool AppendResultColumns(const std::array<FieldResult, 3>& results, double frequency,
                         char delimiter, bool decimalComma, std::string& out);

}  // namespace vib
