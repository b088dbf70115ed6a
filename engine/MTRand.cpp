/*
 * Seeds and refills the generator whose drawing, nextWord, sits in the header. seedFromSystem
 * chooses between an array seed read from /dev/urandom and a word seed hashed from the time. Both
 * seedings fill the state through initialize and end with regenerate, which twists all N words and
 * restarts drawing at word 0.
 */
#include "MTRand.h"

#include <cstdio>
#include <ctime>

namespace {

/// Makes successive time-based seeds differ when the time and the clock have not moved.
std::uint32_t timeSeedCounter = 0;

std::uint32_t hashBytes(const unsigned char* bytes, std::size_t count)
{
    std::uint32_t h = 0;
    // Each byte is folded in base 257; for the bytes {1, 2}, h = 1 * 257 + 2 = 259.
    for (std::size_t i = 0; i < count; ++i)
        h = h * 257u + bytes[i];
    return h;
}

std::uint32_t timeSeed()
{
    const std::int64_t t = static_cast<std::int64_t>(std::time(nullptr));
    const std::uint32_t c = static_cast<std::uint32_t>(std::clock());
    const std::uint32_t h1 = hashBytes(reinterpret_cast<const unsigned char*>(&t), sizeof t);
    const std::uint32_t h2 = hashBytes(reinterpret_cast<const unsigned char*>(&c), sizeof c);
    // The counter is added before the XOR, so two calls with the same time and clock still give
    // different seeds.
    return (h1 + timeSeedCounter++) ^ h2;
}

constexpr std::uint32_t twist(std::uint32_t m, std::uint32_t a, std::uint32_t b)
{
    const std::uint32_t mix = (a & 0x80000000u) | (b & 0x7FFFFFFFu);
    return m ^ (mix >> 1) ^ ((b & 1u) ? 0x9908B0DFu : 0u);
}

} // namespace

void MTRand::seedFromSystem()
{
    std::uint32_t words[N];
    std::size_t got = 0;
    if (std::FILE* source = std::fopen("/dev/urandom", "rb")) {
        got = std::fread(words, sizeof words[0], N, source);
        std::fclose(source);
    }
    // A short read, with fewer than N words filled, falls back to the time seed rather than using
    // a partly filled array.
    if (got == static_cast<std::size_t>(N))
        seedWithArray(words, N);
    else
        seedWithWord(timeSeed());
}

void MTRand::initialize(std::uint32_t seed)
{
    state[0] = seed;
    for (int i = 1; i < N; ++i)
        state[i] = 1812433253u * (state[i - 1] ^ (state[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
}

void MTRand::seedWithWord(std::uint32_t seed)
{
    initialize(seed);
    regenerate();
}

void MTRand::seedWithArray(const std::uint32_t* key, int length)
{
    initialize(19650218u);
    int i = 1;
    int j = 0;
    // Runs max(length, N) steps, so every state word is mixed and every key word is used; j wraps
    // back to 0 at length.
    for (int k = length > N ? length : N; k > 0; --k) {
        const std::uint32_t word = length > 0 ? key[j] : 0u;
        state[i] = (state[i] ^ ((state[i - 1] ^ (state[i - 1] >> 30)) * 1664525u)) + word +
                   static_cast<std::uint32_t>(j);
        ++i;
        ++j;
        if (i >= N) {
            state[0] = state[N - 1];
            i = 1;
        }
        if (j >= length)
            j = 0;
    }
    for (int k = N - 1; k > 0; --k) {
        state[i] = (state[i] ^ ((state[i - 1] ^ (state[i - 1] >> 30)) * 1566083941u)) -
                   static_cast<std::uint32_t>(i);
        ++i;
        if (i >= N) {
            state[0] = state[N - 1];
            i = 1;
        }
    }
    // The first twist reads only this top bit of state[0] before overwriting it, so no other bit
    // of it survives.
    state[0] = 0x80000000u;
    regenerate();
}

void MTRand::regenerate()
{
    int i = 0;
    // The state is twisted in place in three ranges. The first reads state[i + M] not yet
    // rewritten; the second wraps to words already renewed in this pass; the last pairs with the
    // new state[0].
    for (; i < N - M; ++i)
        state[i] = twist(state[i + M], state[i], state[i + 1]);
    for (; i < N - 1; ++i)
        state[i] = twist(state[i + M - N], state[i], state[i + 1]);
    state[N - 1] = twist(state[M - 1], state[N - 1], state[0]);
    position = 0;
    remaining = N;
}
