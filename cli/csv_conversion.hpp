// convert --csv: lines "given,amplitude,frequency" in, one output line per input line out.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "cli/field_options.hpp"

namespace vib {

// Longest line kept; the rest of a longer one is read and dropped, and the line is reported.
inline constexpr std::size_t kMaxCsvLine = 4096;

// Cuts a byte stream into lines in constant memory. A line ends at LF; a CR before the LF is
// dropped, and so is a UTF-8 byte-order mark at the very start of the stream. Every other byte,
// NUL included, belongs to the line.
class LineSplitter {
  public:
    // sink(std::string_view line, bool tooLong) for each complete line, in order.
    template <class Sink>
    void Feed(std::string_view bytes, Sink&& sink) {
        while (!bytes.empty()) {
            const std::size_t end = bytes.find('\n');
            Keep(bytes.substr(0, end));
            if (end == std::string_view::npos) return;
            Emit(sink);
            bytes.remove_prefix(end + 1);
        }
    }

    // The last line, when the stream does not end with LF.
    template <class Sink>
    void Finish(Sink&& sink) {
        if (!line_.empty() || tooLong_) Emit(sink);
    }

  private:
    void Keep(std::string_view part) {
        if (tooLong_) return;
        if (line_.size() + part.size() > kMaxCsvLine + 1) {  // +1: room for the CR of CR LF
            tooLong_ = true;
            line_.clear();
            return;
        }
        line_.append(part);
    }

    template <class Sink>
    void Emit(Sink& sink) {
        std::string_view line = line_;
        if (first_ && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
        first_ = false;
        if (line.ends_with('\r')) line.remove_suffix(1);
        const bool tooLong = tooLong_ || line.size() > kMaxCsvLine;
        sink(tooLong ? std::string_view() : line, tooLong);
        line_.clear();
        tooLong_ = false;
    }

    std::string line_;
    bool tooLong_ = false;
    bool first_ = true;
};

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
