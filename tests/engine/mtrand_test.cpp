#include "MTRand.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// The expected words were computed from the algorithm by an independent script. With the twist's matrix
// constant the first words of a word seeding equal those of the reference MT19937 (the longer state changes
// later words only), which cross-checks the seeding, twist and tempering.

namespace {

std::vector<std::uint32_t> draw(MTRand& generator, int count)
{
    std::vector<std::uint32_t> words(count);
    for (auto& word : words)
        word = generator.nextWord();
    return words;
}

} // namespace

TEST(MTRandTest, SeedingWithAWordGivesTheReferenceSequence)
{
    MTRand generator;
    generator.seedWithWord(5489);
    const std::vector<std::uint32_t> words = draw(generator, 1501);
    EXPECT_EQ(std::vector<std::uint32_t>(words.begin(), words.begin() + 5),
              (std::vector<std::uint32_t>{3499211612u, 581869302u, 3890346734u, 3586334585u, 545404204u}));
    EXPECT_EQ(words[1499], 1227407261u);
    // The 1501st draw comes from a regenerated state.
    EXPECT_EQ(words[1500], 2887725675u);

    generator.seedWithWord(0);
    EXPECT_EQ(draw(generator, 3), (std::vector<std::uint32_t>{2357136044u, 2546248239u, 3071714933u}));
}

TEST(MTRandTest, SeedingWithAnArrayGivesTheReferenceSequence)
{
    const std::uint32_t key[] = {0x123, 0x234, 0x345, 0x456};
    MTRand generator;
    generator.seedWithArray(key, 4);
    const std::vector<std::uint32_t> words = draw(generator, 1501);
    EXPECT_EQ(std::vector<std::uint32_t>(words.begin(), words.begin() + 5),
              (std::vector<std::uint32_t>{71596108u, 560751271u, 2837665611u, 3974241216u, 3282928574u}));
    EXPECT_EQ(words[1499], 1686764707u);
    EXPECT_EQ(words[1500], 3016774113u);
}

TEST(MTRandTest, ReseedingRestartsTheSequence)
{
    MTRand generator;
    generator.seedWithWord(42);
    const std::vector<std::uint32_t> first = draw(generator, 2000);
    generator.seedWithWord(42);
    EXPECT_EQ(draw(generator, 2000), first);
}

TEST(MTRandTest, UnitDrawsCoverTheClosedInterval)
{
    EXPECT_EQ(MTRand::unitFromWord(0), 0.0);
    EXPECT_EQ(MTRand::unitFromWord(0xFFFFFFFFu), 1.0);

    MTRand generator;
    generator.seedWithWord(7);
    MTRand words = generator;
    double low = 1;
    double high = 0;
    for (int i = 0; i < 10000; ++i) {
        const double u = generator.nextUnit();
        ASSERT_EQ(u, MTRand::unitFromWord(words.nextWord()));
        ASSERT_GE(u, 0.0);
        ASSERT_LE(u, 1.0);
        low = std::min(low, u);
        high = std::max(high, u);
    }
    EXPECT_LT(low, 0.001);
    EXPECT_GT(high, 0.999);
}

TEST(MTRandTest, ACopyRunsOnIndependently)
{
    MTRand original;
    original.seedWithWord(99);
    draw(original, 1400); // the copy must carry the position and the count too, across a regeneration

    MTRand copy = original;
    const std::vector<std::uint32_t> fromCopy = draw(copy, 300);
    EXPECT_EQ(draw(original, 300), fromCopy);

    MTRand again = original;
    draw(again, 50);
    EXPECT_EQ(draw(original, 10), draw(copy, 10));
}

TEST(MTRandTest, SystemSeedingsDiffer)
{
    MTRand a;
    MTRand b;
    a.seedFromSystem();
    b.seedFromSystem();
    EXPECT_NE(draw(a, 4), draw(b, 4));
}
