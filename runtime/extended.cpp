#include "runtime/extended.hpp"

namespace vib {

namespace {

// Rounding control 00 (nearest) and the six exception mask bits.
constexpr std::uint16_t RoundingMask = 0x0C00;
constexpr std::uint16_t ExceptionMasks = 0x003F;

}  // namespace

std::uint16_t FpuControlWord() {
    std::uint16_t word = 0;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

void SetFpuControlWord(std::uint16_t word) {
    asm volatile("fldcw %0" : : "m"(word));
}

bool EnsureExtendedPrecision() {
    const std::uint16_t word = FpuControlWord();
    const std::uint16_t wanted = static_cast<std::uint16_t>(
        (word & ~(FpuPrecisionMask | RoundingMask)) | FpuPrecisionExtended | ExceptionMasks);
    if (word == wanted) return false;
    SetFpuControlWord(wanted);
    return true;
}

namespace {

// Whoever links the conversions gets extended precision before main() runs; the conversions
// still check on entry, since a foreign library may change the control word later.
[[maybe_unused]] const bool SetAtLoad = EnsureExtendedPrecision();

}  // namespace

}  // namespace vib
