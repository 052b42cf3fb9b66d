/*
 * Checks that the generator produces the word sequence of the 32-bit Mersenne Twister and that its
 * scaled draws are derived from those words. The sequence is compared with reference values and
 * with std::mt19937. The scaling tests run two equally seeded generators side by side, one giving
 * raw words and the other scaled numbers; this works because a scaled draw uses up exactly one
 * word.
 */
#include "Wexel/Math/RandomGenerator.h"

#include <gtest/gtest.h>

#include <random>

namespace RandomGeneratorTest {

using Wexel::Math::CRandomGenerator;

TEST(RandomGenerator, DefaultSeedGivesThePublishedReferenceSequence) {
    CRandomGenerator generator;
    generator.Seed(5489);
    const std::uint32_t first[] = {3499211612u, 581869302u, 3890346734u, 3586334585u, 545404204u};
    for (std::uint32_t expected : first)
        EXPECT_EQ(expected, generator.GetRandomWord());
    // Five words are already drawn and this loop discards 9994 more, so the next one is word
    // 10000, the value the C++ standard gives for checking mt19937.
    for (int i = 5; i < 9999; ++i)
        generator.GetRandomWord();
    EXPECT_EQ(4123659995u, generator.GetRandomWord());
}

TEST(RandomGenerator, AnySeedFollowsTheStandardEngine) {
    for (std::uint32_t seed : {0u, 1u, 123456789u, 0xFFFFFFFFu}) {
        CRandomGenerator generator;
        generator.Seed(seed);
        std::mt19937 reference(seed);
        // The engine renews its 624-word state in blocks, so 2000 words cross several renewals.
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(reference(), generator.GetRandomWord()) << "seed " << seed << ", word " << i;
    }
}

TEST(RandomGenerator, GeneratorsBuiltInTheSameSecondShareTheirSequence) {
    // The clock may tick between two constructions; it cannot tick between all of three tries.
    bool same = false;
    // Stops at the first pair that agrees, so a clock tick costs one try and does not fail the
    // test.
    for (int attempt = 0; attempt < 3 && !same; ++attempt) {
        CRandomGenerator a;
        CRandomGenerator b;
        same = true;
        for (int i = 0; i < 10; ++i)
            same = same && a.GetRandomWord() == b.GetRandomWord();
    }
    EXPECT_TRUE(same);
}

TEST(RandomGenerator, DrawsStayInTheirRanges) {
    CRandomGenerator generator;
    generator.Seed(42);
    for (int i = 0; i < 5000; ++i) {
        const double unit = generator.GetRandom(0, 1);
        ASSERT_GE(unit, 0.0);
        ASSERT_LE(unit, 1.0);
        // Bounds may be given in reverse order; the result still lies between them.
        const double reversed = generator.GetRandom(10, 0);
        ASSERT_GE(reversed, 0.0);
        ASSERT_LE(reversed, 10.0);
        ASSERT_EQ(5.0, generator.GetRandom(5, 5));
        const float single = generator.GetRandomFloat(-1.0f, 1.0f);
        ASSERT_GE(single, -1.0f);
        ASSERT_LE(single, 1.0f);
        const std::uint32_t integer = generator.GetRandomInt(10, 20);
        ASSERT_GE(integer, 10u);
        // The integer range excludes its upper bound, while the floating-point ranges may reach
        // theirs.
        ASSERT_LT(integer, 20u);
    }
}

TEST(RandomGenerator, ScalingsFollowTheWordsDrawn) {
    CRandomGenerator words;
    CRandomGenerator scaled;
    words.Seed(7);
    scaled.Seed(7);
    for (int i = 0; i < 100; ++i) {
        const std::uint32_t word = words.GetRandomWord();
        // The double scaling divides by 2^32 - 1, so the largest word gives exactly the upper
        // bound.
        EXPECT_EQ(word * (1.0 / 4294967295.0) * 4.0 - 2.0, scaled.GetRandom(-2, 2));
        // The range is 107 - 100 = 7 wide, so a word of 15 would give 100 + 15 % 7 = 101.
        EXPECT_EQ(100u + words.GetRandomWord() % 7u, scaled.GetRandomInt(100, 107));
        // Every step in single precision: the same scaling done in double rounds differently.
        const float single = static_cast<float>(words.GetRandomWord()) * (1.0f / 4294967296.0f);
        EXPECT_EQ(single * (0.7f - 0.1f) + 0.1f, scaled.GetRandomFloat(0.1f, 0.7f));
    }
}

// Seeds under which the standard engine yields the extreme words: 0xFFFFFFFF as word 282 of
// seed 5751081 and 0 as word 142 of seed 7603642.
TEST(RandomGenerator, ExtremeWordsReachBothEndsOfTheRange) {
    const struct {
        std::uint32_t seed;
        int wordsBefore;
        std::uint32_t word;
        double unit;
    } cases[] = {{5751081u, 281, 0xFFFFFFFFu, 1.0}, {7603642u, 141, 0u, 0.0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.seed);
        CRandomGenerator words;
        CRandomGenerator doubles;
        CRandomGenerator floats;
        // All three generators are moved to just before the extreme word, so the next draw of each
        // one uses it.
        for (CRandomGenerator *generator : {&words, &doubles, &floats}) {
            generator->Seed(c.seed);
            for (int i = 0; i < c.wordsBefore; ++i)
                generator->GetRandomWord();
        }
        ASSERT_EQ(c.word, words.GetRandomWord());
        EXPECT_EQ(c.unit, doubles.GetRandom(0, 1));
        // As a float, 0xFFFFFFFF rounds up to 2^32, so dividing by 2^32 gives exactly 1 and the
        // result is 2. The word 0 gives -2.
        EXPECT_EQ(static_cast<float>(c.unit) * 4.0f - 2.0f, floats.GetRandomFloat(-2.0f, 2.0f));
    }
}

TEST(RandomGenerator, EmptyIntegerRangeGivesItsBoundAndStillAdvances) {
    CRandomGenerator generator;
    CRandomGenerator reference;
    generator.Seed(99);
    reference.Seed(99);
    // The width is 0, and a remainder by 0 is undefined, so this range needs a path of its own. It
    // must still use up a word, or later draws would shift against the reference.
    EXPECT_EQ(17u, generator.GetRandomInt(17, 17));
    reference.GetRandomWord();
    EXPECT_EQ(reference.GetRandomWord(), generator.GetRandomWord());
}

} // namespace RandomGeneratorTest
