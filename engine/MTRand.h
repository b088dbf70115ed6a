#pragma once

#include "ScopeletExport.h"

#include <cstdint>

/// The engine's pseudo-random generator: a Mersenne Twister with a 1500-word state. Seeding, twist and
/// tempering are those of MT19937; only the state length differs. A plain value: a copy carries the whole
/// state on independently of the original.
class SCOPELET_EXPORT MTRand
{
public:
    static constexpr int N = 1500;
    static constexpr int M = 397;

    /// An unseeded generator draws zeros; seed it before use.
    MTRand() = default;

    /// Seeds from 1500 words of "/dev/urandom"; when that cannot be read whole, from a hash of the calendar
    /// time and the processor clock, made distinct by a process-wide counter.
    void seedFromSystem();
    void seedWithWord(std::uint32_t seed);
    /// A `length` of 0 seeds as if the key were one zero word.
    void seedWithArray(const std::uint32_t* key, int length);

    std::uint32_t nextWord()
    {
        if (remaining == 0)
            regenerate();
        --remaining;
        std::uint32_t y = state[position++];
        y ^= y >> 11;
        y ^= (y & 0x13A58ADu) << 7;
        y ^= (y & 0x1DF8Cu) << 15;
        return y ^ (y >> 18);
    }
    /// A real in the closed interval [0, 1].
    double nextUnit() { return unitFromWord(nextWord()); }

    /// The unit conversion of nextUnit: 0 maps to exactly 0 and 0xFFFFFFFF to exactly 1.
    static double unitFromWord(std::uint32_t word) { return word * 2.3283064370807974e-10; }

private:
    void initialize(std::uint32_t seed);
    void regenerate();

    std::uint32_t state[N] = {};
    int position = 0;  ///< next word of the state to temper and return
    int remaining = 0; ///< words left before the state must be regenerated
};
