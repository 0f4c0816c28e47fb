// Any bytes through every number text conversion: nothing may crash, hang or trip a sanitizer,
// and the conversions keep the promises the rest of the program relies on.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "runtime/extended.hpp"
#include "runtime/number_text.hpp"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vib::EnsureExtendedPrecision();
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    (void)vib::TextToInteger(text);
    (void)vib::HexTextToInteger(text);
    const double value = vib::TextToReal(text);
    (void)vib::RoundToInteger(value);

    const std::string lowered = vib::LowerCaseAscii(text);
    Check(lowered.size() == text.size());
    if (const auto accepted = vib::RealEntryCheck(lowered)) {
        const double again = vib::TextToReal(lowered);
        Check(std::memcmp(&*accepted, &again, sizeof again) == 0);
    }

    // The bits of any double, finite or not, make a text without an exponent.
    if (size >= sizeof(double)) {
        double bits;
        std::memcpy(&bits, data, sizeof bits);
        const std::string shown = vib::RealToText(bits);
        Check(!shown.empty() && shown.size() < 400);
        if (std::isfinite(bits)) {
            Check(shown.find_first_of("eE") == std::string::npos);
            // What the result fields show reads back close to the value. Reading rounds to a
            // double at every digit, so the digits far from the point cost some accuracy.
            const double magnitude = std::fabs(bits);
            if (magnitude > 1e-250 && magnitude < 1e250) {
                const double back = vib::TextToReal(shown);
                Check(std::fabs(back - bits) <= magnitude * 1e-12);
            }
        }
    }
    return 0;
}
