// Control of the x87 unit that carries the long double (extended) steps of number conversions
// and formula evaluation.
#pragma once

#include <cstdint>

namespace vib {

// Precision control bits of the x87 control word: 11 selects the 64-bit significand.
inline constexpr std::uint16_t FpuPrecisionMask = 0x0300;
inline constexpr std::uint16_t FpuPrecisionExtended = 0x0300;
inline constexpr std::uint16_t FpuPrecisionDouble = 0x0200;

// Makes the x87 unit of the calling thread round to the 64-bit significand, to nearest, with
// all exceptions masked. Windows starts threads with 53-bit precision, which would silently
// shorten every extended step. Cheap when nothing has to change; returns true if it changed
// the control word.
bool EnsureExtendedPrecision();

std::uint16_t FpuControlWord();
void SetFpuControlWord(std::uint16_t word);

}  // namespace vib
