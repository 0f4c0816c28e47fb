// Control of the x87 unit that carries the extended steps (Real, runtime/real.hpp) of number
// conversions and formula evaluation. Where there is no x87 unit there is nothing to control.
#pragma once

#include <cstdint>

#if defined(__i386__) || defined(__x86_64__)
#define VIBCONV_HAS_X87 1
#else
#define VIBCONV_HAS_X87 0
#endif

namespace vib {

#if VIBCONV_HAS_X87

// Fields of the x87 control word.
inline constexpr std::uint16_t FpuPrecisionMask = 0x0300;  // 11: 64-bit significand
inline constexpr std::uint16_t FpuPrecisionExtended = 0x0300;
inline constexpr std::uint16_t FpuPrecisionDouble = 0x0200;
inline constexpr std::uint16_t FpuRoundingMask = 0x0C00;    // 00: to nearest, ties to even
inline constexpr std::uint16_t FpuExceptionMasks = 0x003F;  // all six exceptions masked

// The word our extended steps need: 64-bit significand, rounding to nearest and every
// exception masked; the reserved and infinity-control bits of `word` stay as they are.
constexpr std::uint16_t ExtendedControlWord(std::uint16_t word) {
    return static_cast<std::uint16_t>((word & ~(FpuPrecisionMask | FpuRoundingMask)) |
                                      FpuPrecisionExtended | FpuExceptionMasks);
}

// Makes the x87 unit of the calling thread use ExtendedControlWord. Windows starts threads
// with 53-bit precision, which would silently shorten every extended step. Cheap when nothing
// has to change; returns true if it changed the control word.
bool EnsureExtendedPrecision();

std::uint16_t FpuControlWord();
void SetFpuControlWord(std::uint16_t word);
// Clears the exception flags, so that unmasking them afterwards does not trap at once.
void ClearFpuExceptions();

// Holds the unit at ExtendedControlWord for a scope, such as one calculation, and then gives
// the caller its own word back, without the exception flags raised meanwhile (they would
// trap at once if the caller's word unmasks them). Foreign code may have left the unit at
// 53 bits or with exceptions unmasked, which would change every extended step or turn an
// overflow that we report as an error into a crash.
class ExtendedPrecisionScope {
  public:
    ExtendedPrecisionScope() : saved_(FpuControlWord()) {
        const std::uint16_t wanted = ExtendedControlWord(saved_);
        if (wanted != saved_) SetFpuControlWord(wanted);
    }
    ~ExtendedPrecisionScope() {
        if (FpuControlWord() == saved_) return;
        ClearFpuExceptions();
        SetFpuControlWord(saved_);
    }
    ExtendedPrecisionScope(const ExtendedPrecisionScope&) = delete;
    ExtendedPrecisionScope& operator=(const ExtendedPrecisionScope&) = delete;

  private:
    std::uint16_t saved_;
};

#else

inline bool EnsureExtendedPrecision() {
    return false;
}

class ExtendedPrecisionScope {
  public:
    ExtendedPrecisionScope() {}  // user-provided: a scope object is never "unused"
    ExtendedPrecisionScope(const ExtendedPrecisionScope&) = delete;
    ExtendedPrecisionScope& operator=(const ExtendedPrecisionScope&) = delete;
};

#endif

}  // namespace vib
