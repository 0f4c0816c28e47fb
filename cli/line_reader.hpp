// Input streams cut into lines: convert --csv reads standard input so, and chart its points file.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace vib {

// Longest line kept; the rest of a longer one is read and dropped, and the line is reported.
inline constexpr std::size_t kMaxLine = 4096;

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
        if (line_.size() + part.size() > kMaxLine + 1) {  // +1: room for the CR of CR LF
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
        const bool tooLong = tooLong_ || line.size() > kMaxLine;
        sink(tooLong ? std::string_view() : line, tooLong);
        line_.clear();
        tooLong_ = false;
    }

    std::string line_;
    bool tooLong_ = false;
    bool first_ = true;
};

// Feeds the whole stream to sink(line, tooLong), line by line. The bytes are read in fixed
// chunks: NUL bytes and overlong lines cost no more memory than others.
template <class Sink>
void ReadLines(std::FILE* stream, Sink&& sink) {
    LineSplitter splitter;
    static char chunk[1 << 16];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, stream)) > 0) {
        splitter.Feed(std::string_view(chunk, n), sink);
    }
    splitter.Finish(sink);
}

}  // namespace vib
