// Seeded random entries for the converter: the given quantity and the amplitude and frequency
// texts, as a user might type or paste them. Every text is one the entry fields accept, the
// frequency is not 0, and all nine formulas stay finite and within 1e300, so that no box and
// no overflow takes part in a case's final state.
#pragma once

#include <optional>
#include <random>
#include <string>

namespace vib::e2e {

struct EntryCase {
    int mode = 0;  // 0 displacement, 1 velocity, 2 acceleration given
    std::string amplitude, frequency;
    // Typed key by key (every prefix runs through the window), else pasted whole; only a
    // pasted text may hold a tab, which a single-line field does not take from the keyboard.
    bool typed = false;
};

// Whether an entry field takes the text (as shown, before lowering), and its value.
using EntryCheck = std::optional<double> (*)(const std::string& text);

EntryCase RandomEntryCase(std::mt19937& rng, bool typed, EntryCheck accepted);

}  // namespace vib::e2e
