// convert --csv: lines "given,amplitude,frequency" in, one output line per input line out.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "cli/field_options.hpp"
#include "cli/line_reader.hpp"

namespace vib {

struct CsvSettings {
    FieldOptions fields;
    std::optional<char> delimiter;  // nullopt: "auto", found on the first line that is not blank
    bool decimalComma = false;      // "0,5" is 0.5, and numbers are written so
};

class CsvConverter {
  public:
    explicit CsvConverter(CsvSettings settings);

    // Appends one output line, LF included, for each input line that is not blank (nothing for
    // a blank one). False when the line failed: its last column then tells why.
    bool ConvertLine(std::string_view line, bool tooLong, std::string& out);

  private:
    void Fail(std::string_view echo, std::string_view why, std::string& out) const;

    CsvSettings settings_;
    char delimiter_ = ',';
    std::string lastGiven_;
    RequestOrError lastRequest_;
    ScaledConverter converter_;
};

}  // namespace vib
