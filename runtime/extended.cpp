#include "runtime/extended.hpp"

#if VIBCONV_HAS_X87

namespace vib {

std::uint16_t FpuControlWord() {
    std::uint16_t word = 0;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

void SetFpuControlWord(std::uint16_t word) {
    asm volatile("fldcw %0" : : "m"(word));
}

void ClearFpuExceptions() {
    asm volatile("fnclex");
}

bool EnsureExtendedPrecision() {
    const std::uint16_t word = FpuControlWord();
    const std::uint16_t wanted = ExtendedControlWord(word);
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

#endif
