/*
 * Checks a shaping curve made of two independent halves: positive input goes through one, negative
 * input through the other with both signs turned. The first test compares Compute with the halves
 * themselves, the second sends a curve through XML and back.
 */
#include "PluginsFilters/Quarvex/AsymWaveShapingFunction.h"

#include "Support/XmlRoundTrip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace AsymWaveShapingFunctionTest {

using PluginsFilters::CAsymWaveShapingFunction;

TEST(AsymWaveShapingFunction, MirrorsTheNegativeHalfThroughTheOrigin) {
    CAsymWaveShapingFunction curve;
    curve.GetPositive().Set(0.2, 0.6, 0.6, 0.9, 0.0, 1.0, 1.0);
    curve.GetNegative().Set(0.5, 0.1, 0.8, 0.4, 0.0, 1.0, 0.5);
    for (double x : {0.0, 0.1, 0.4, 0.7, 1.0}) {
        EXPECT_EQ(curve.GetPositive().Evaluate(x), curve.Compute(x)) << "at " << x;
        EXPECT_EQ(-curve.GetNegative().Evaluate(x), curve.Compute(-x)) << "at " << -x;
    }
    // 0.1 is halfway to the first positive point (0.2, 0.6), so the output is 0.3. On the negative
    // side it is a fifth of the way to (0.5, 0.1), giving 0.02 before the sign turns.
    EXPECT_DOUBLE_EQ(0.3, curve.Compute(0.1));
    EXPECT_DOUBLE_EQ(-0.02, curve.Compute(-0.1));
    EXPECT_TRUE(std::isnan(curve.Compute(std::numeric_limits<double>::quiet_NaN())));
}

TEST(AsymWaveShapingFunction, StoresBothHalves) {
    CAsymWaveShapingFunction original;
    original.GetPositive().Set(0.2, 0.6, 0.6, 0.9, 0.4, 1.0, 1.0);
    original.GetNegative().Set(0.5, 0.1, 0.8, 0.4, 0.2, 0.5, 0.5);
    CAsymWaveShapingFunction read;
    ASSERT_TRUE(XmlTest::RoundTrip(original, read));
    for (int i = -120; i <= 120; ++i)
        EXPECT_DOUBLE_EQ(original.Compute(i / 100.0), read.Compute(i / 100.0)) << "at " << i / 100.0;

    CAsymWaveShapingFunction partial;
    const auto document =
        XmlTest::Document([&](auto &stream) { return stream.WriteObject("negativeFunction", original.GetNegative()); });
    // With one half absent the read reports failure, yet keeps the half it found; the other stays
    // at its default, which returns its input.
    EXPECT_FALSE(document->ReadObject("object", partial));
    EXPECT_EQ(0.7, partial.Compute(0.7));
    EXPECT_DOUBLE_EQ(original.Compute(-0.7), partial.Compute(-0.7));
}

} // namespace AsymWaveShapingFunctionTest
