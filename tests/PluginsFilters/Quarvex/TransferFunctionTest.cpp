/*
 * Exercises one transfer function, which shapes a sample through a response curve, scales the
 * negative side by a rectify factor, rounds to a number of steps per unit and mixes the result
 * with the input. The early tests take these stages one at a time through Compute, with expected
 * values worked out by hand or by the C library. Later ones cover storing, cloning and creation by
 * identifier, where the mix is copied by a clone but left out of the stored data. The last holds
 * ShapeBlock, for plain doubles and for pairs of lanes, to the results of Shape.
 */
#include "PluginsFilters/Quarvex/TransferFunction.h"

#include "Support/PolymorphicRoundTrip.h"
#include "Support/XmlRoundTrip.h"
#include "Wexel/Core/Runtime/ObjectsFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace TransferFunctionTest {

using PluginsFilters::CAsymWaveShapingFunction;
using PluginsFilters::CTransferFunction;
using PluginsFilters::CWaveShapingFunction;
using Wexel::Audio::DSP::Algorithm::DoubleLanes;
using Wexel::Math::IFunction;

namespace {

// Rounding half away from zero to `levels` steps per unit, by the C library.
double Quantised(double value, double levels) {
    // With 4 levels 0.3 becomes 1.2, then 1, then 0.25. The levels used here are powers of two, so
    // the scaling adds no error of its own in this range and the tests can compare for exact
    // equality.
    return std::round(value * levels) / levels;
}

// A response of 2x up to |x| = 0.5, flat at 1 beyond.
CTransferFunction Doubling() {
    // The first four arguments are the lower point (0.5, 1) and the upper point (1, 1).
    CTransferFunction transfer;
    transfer.GetResponseCurve().GetPositive().Set(0.5, 1.0, 1.0, 1.0, 0.0, 1.0, 1.0);
    // The negative half takes the same positive coordinates and is mirrored in use, so -0.1 is
    // shaped to -0.2.
    transfer.GetResponseCurve().GetNegative().Set(0.5, 1.0, 1.0, 1.0, 0.0, 1.0, 1.0);
    return transfer;
}

} // namespace

// Equality is exact: by default nothing is clipped above 1, rounded, or flushed to zero, not even
// the denormal 1e-310.
TEST(TransferFunction, DefaultGivesItsInputBack) {
    const CTransferFunction transfer;
    for (double x : {-1e12, -3.0, -1.0, -0.3, 0.0, 1e-310, 0.4, 1.0, 7.5, 1e12})
        EXPECT_EQ(x, transfer.Compute(x)) << "at " << x;
}

// The maximum is 2^(bits - 1), so 8 bits give 128. A fractional depth such as 15.5 gives the value
// of 16 bits. From 31 to 32 bits the result turns into NoQuantisation, a negative number that no
// real count of steps can equal.
TEST(TransferFunction, MaximumValueOfEachBitDepth) {
    EXPECT_EQ(1.0, CTransferFunction::MaxValueForBitDepth(1));
    EXPECT_EQ(128.0, CTransferFunction::MaxValueForBitDepth(8));
    EXPECT_EQ(32768.0, CTransferFunction::MaxValueForBitDepth(16));
    EXPECT_EQ(32768.0, CTransferFunction::MaxValueForBitDepth(15.5));
    EXPECT_EQ(1073741824.0, CTransferFunction::MaxValueForBitDepth(31));
    EXPECT_EQ(CTransferFunction::NoQuantisation, CTransferFunction::MaxValueForBitDepth(32));
    EXPECT_EQ(-2147483648.0, CTransferFunction::NoQuantisation);
}

TEST(TransferFunction, QuantisesToTheLevelsOfItsBitDepth) {
    const double inputs[] = {-1.0, -0.75, -0.5, -0.49, -0.1, 0.0, 0.1, 0.3, 0.4999, 0.5, 0.6, 0.99, 1.0, 0.123456789};
    for (int bits : {1, 2, 3, 8, 16, 24, 31}) {
        CTransferFunction transfer;
        transfer.SetMaxValue(CTransferFunction::MaxValueForBitDepth(bits));
        // Worked out apart from MaxValueForBitDepth, so an error there shows up as a difference
        // here.
        const double levels = std::ldexp(1.0, bits - 1);
        for (double x : inputs)
            EXPECT_EQ(Quantised(x, levels), transfer.Compute(x)) << bits << " bits at " << x;
    }
}

// One step per unit leaves -1, 0 and 1 for inputs within the unit range. Ties go away from zero,
// so -0.5 gives -1 while -0.49 gives 0; a negative zero would also pass, since it compares equal
// to 0.
TEST(TransferFunction, OneBitLeavesThreeLevels) {
    CTransferFunction transfer;
    transfer.SetMaxValue(1.0);
    const struct {
        double x, expected;
    } cases[] = {{-1.0, -1.0}, {-0.6, -1.0}, {-0.5, -1.0}, {-0.49, 0.0}, {0.0, 0.0},
                 {0.3, 0.0},   {0.5, 1.0},   {0.99, 1.0},  {1.0, 1.0}};
    for (const auto &c : cases)
        EXPECT_EQ(c.expected, transfer.Compute(c.x)) << "at " << c.x;
}

TEST(TransferFunction, HotSignalsAtHighBitDepthsKeepTheirSign) {
    // Beyond 2^31 quantisation steps the rounded value no longer fits a 32-bit integer.
    for (int bits : {24, 30, 31}) {
        CTransferFunction transfer;
        transfer.SetMaxValue(CTransferFunction::MaxValueForBitDepth(bits));
        // At 30 bits there are 2^29 steps per unit, so 4.0 becomes 2^31, one more than the largest
        // 32-bit integer.
        for (double x : {4.0, -4.0, 300.0, -1000.25, 3e9, -3e9}) {
            const double y = transfer.Compute(x);
            EXPECT_EQ(Quantised(x, std::ldexp(1.0, bits - 1)), y) << bits << " bits at " << x;
            EXPECT_EQ(std::signbit(x), std::signbit(y)) << bits << " bits at " << x;
        }
    }
}

// The factor multiplies the shaped value of negative inputs only: 1 leaves -0.4 alone, 0.5 halves
// it to -0.2, 0 silences it and -1 folds it up to 0.4. Positive inputs come through unchanged
// whatever the factor.
TEST(TransferFunction, RectifiesTheNegativeHalf) {
    const struct {
        double rectify, x, expected;
    } cases[] = {{1.0, -0.4, -0.4}, {0.0, -0.4, 0.0}, {-1.0, -0.4, 0.4},
                 {0.5, -0.4, -0.2}, {-1.0, 0.4, 0.4}, {0.0, 0.7, 0.7}};
    for (const auto &c : cases) {
        CTransferFunction transfer;
        transfer.SetRectify(c.rectify);
        EXPECT_DOUBLE_EQ(c.expected, transfer.Compute(c.x)) << "rectify " << c.rectify << " at " << c.x;
    }
}

TEST(TransferFunction, MixMovesMagnitudeGeometricallyAndSignLinearly) {
    // r is the shaped value: twice x, folded up by the rectification when negative. The
    // magnitude is |x|^(1-m) |r|^m, the sign runs from x's at m = 0 to r's at m = 1.
    const struct {
        double x, rectify, mix, expected;
    } cases[] = {
        {0.25, 1.0, 0.0, 0.25},
        {0.25, 1.0, 1.0, 0.5},
        {0.25, 1.0, 0.5, 0.3535533905932738},   // sqrt(0.25 x 0.5)
        {0.25, 1.0, 0.25, 0.29730177875068026}, // 0.25^0.75 x 0.5^0.25
        {-0.25, -1.0, 0.0, -0.25},
        {-0.25, -1.0, 1.0, 0.5},
        {-0.25, -1.0, 0.5, 0.0},                  // opposite signs cancel halfway
        {-0.25, -1.0, 0.75, 0.21022410381342865}, // 0.25^0.25 x 0.5^0.75 x (2 x 0.75 - 1)
        {-0.1, 1.0, 0.5, -0.1414213562373095},    // -sqrt(0.1 x 0.2)
    };
    for (const auto &c : cases) {
        // The default curve would make the shaped value equal to x, and the mix could then not be
        // seen at positive inputs; doubling keeps the two apart.
        CTransferFunction transfer = Doubling();
        transfer.SetRectify(c.rectify);
        transfer.SetMix(c.mix);
        EXPECT_NEAR(c.expected, transfer.Compute(c.x), 1e-15) << "x " << c.x << " mix " << c.mix;
    }
}

TEST(TransferFunction, ZeroInputGivesZeroUnlessFullyMixed) {
    CTransferFunction transfer;
    transfer.GetResponseCurve().GetPositive().Set(0.0, 0.3, 0.5, 0.8, 0.0, 1.0, 1.0);
    // A lower point at the origin off the diagonal: the response at 0 is 0.3.
    EXPECT_DOUBLE_EQ(0.3, transfer.GetResponseCurve().Compute(0.0));
    // Four steps per unit turn the response of 0.3 into 1.2, rounded to 1, hence 0.25. No mix has
    // been set yet, so this also shows that a new function starts fully mixed.
    transfer.SetMaxValue(4.0);
    EXPECT_EQ(0.25, transfer.Compute(0.0));
    // Below a full mix the magnitude has the factor |0|^(1 - m), which is 0 even at 0.999; only at
    // m = 1 does that factor become 1 and let the response through.
    for (double mix : {0.0, 0.3, 0.999}) {
        transfer.SetMix(mix);
        EXPECT_EQ(0.0, transfer.Compute(0.0)) << "mix " << mix;
    }
}

TEST(TransferFunction, StoresCurveRectifyAndMaximumButNotTheMix) {
    CTransferFunction original = Doubling();
    // Makes the two halves differ, so that storing one in place of the other would change the
    // outputs compared below.
    original.GetResponseCurve().GetNegative().Set(0.1, 0.4, 0.6, 0.7, 0.5, 0.5, 0.9);
    original.SetRectify(-0.5);
    original.SetMaxValue(64.0);
    original.SetMix(0.3);

    CTransferFunction read;
    // A mix unlike the original's 0.3: finding 0.8 after the read proves that reading neither sets
    // nor resets it.
    read.SetMix(0.8);
    ASSERT_TRUE(XmlTest::RoundTrip(original, read));
    EXPECT_EQ(-0.5, read.GetRectify());
    EXPECT_EQ(64.0, read.GetMaxValue());
    EXPECT_EQ(0.8, read.GetMix());
    // The mixes must agree before the outputs can be compared, as the stored data does not carry
    // them. The loop then covers -1.5 to 1.5 in steps of 0.01.
    read.SetMix(0.3);
    for (int i = -150; i <= 150; ++i)
        EXPECT_DOUBLE_EQ(original.Compute(i / 100.0), read.Compute(i / 100.0)) << "at " << i / 100.0;

    // The other way to read: the object is created from what was stored, so the type identifier
    // has to be stored along with the values.
    const std::unique_ptr<IFunction> created = XmlTest::StoreAndCreate<IFunction>(original);
    ASSERT_NE(nullptr, created);
    EXPECT_STREQ(CTransferFunction::ClassID, created->GetTypeID());
    EXPECT_EQ(-0.5, dynamic_cast<const CTransferFunction &>(*created).GetRectify());
}

TEST(TransferFunction, CloneCopiesTheMixToo) {
    CTransferFunction original = Doubling();
    original.SetMix(0.4);
    original.SetRectify(0.0);
    // The caller owns the clone.
    const std::unique_ptr<IFunction> clone(original.Clone());
    for (double x : {-0.6, -0.2, 0.0, 0.1, 0.45, 0.9})
        EXPECT_EQ(original.Compute(x), clone->Compute(x)) << "at " << x;
}

TEST(CurveClasses, AreCreatedByIdentifierAsFunctionsAndAsThemselves) {
    using Wexel::Runtime::CreateObjectByTypeName;
    const char *const ids[] = {CWaveShapingFunction::ClassID, CAsymWaveShapingFunction::ClassID,
                               CTransferFunction::ClassID};
    EXPECT_STREQ("{F85A01EE-14A2-433e-B0B0-1C0D7E087306}", ids[0]);
    EXPECT_STREQ("{F1C8A05E-D89E-4400-85C0-5983F727E7AF}", ids[1]);
    EXPECT_STREQ("{97DFF935-BDCD-4e40-AE60-1457A78D9611}", ids[2]);
    for (const char *id : ids) {
        const std::unique_ptr<IFunction> curve(Wexel::Runtime::CreateObjectAs<IFunction>(id));
        ASSERT_NE(nullptr, curve) << id;
        EXPECT_STREQ(id, curve->GetTypeID());
        // All three classes start as the identity, and 0.375 is exact in binary, so equality can
        // be strict.
        EXPECT_EQ(0.375, curve->Compute(0.375));
    }
    // The second argument names the type the object is asked for as. A static_cast checks nothing
    // at run time, so that identifier must be the one of the class cast to.
    std::unique_ptr<CWaveShapingFunction> shaper(
        static_cast<CWaveShapingFunction *>(CreateObjectByTypeName(ids[0], ids[0])));
    std::unique_ptr<CAsymWaveShapingFunction> asym(
        static_cast<CAsymWaveShapingFunction *>(CreateObjectByTypeName(ids[1], ids[1])));
    std::unique_ptr<CTransferFunction> transfer(
        static_cast<CTransferFunction *>(CreateObjectByTypeName(ids[2], ids[2])));
    EXPECT_NE(nullptr, shaper);
    EXPECT_NE(nullptr, asym);
    ASSERT_NE(nullptr, transfer);
    EXPECT_EQ(CTransferFunction::NoQuantisation, transfer->GetMaxValue());

    // Creation gives null when the object is not of the type asked for, and also when the
    // identifier differs in letter case alone.
    EXPECT_EQ(nullptr, CreateObjectByTypeName(ids[0], ids[1]));
    EXPECT_EQ(nullptr, CreateObjectByTypeName("{97dff935-bdcd-4e40-ae60-1457a78d9611}", IFunction::InterfaceID));
}

// The block shaper against Shape value by value, bit for bit: curves with and without knees,
// symmetric and not, points swapped or at the ends, rectification and quantisation from 1 to 31 bits;
// inputs across every segment and knee, at the knees' edges, signed zeros, denormals, values beyond
// the quantiser's exact range, infinities and NaN; an odd count too.
TEST(TransferFunction, BlocksShapeAsShapeDoesBitForBit) {
    // Each array holds the lower point, the upper point, then the fifth and seventh arguments of
    // Set; drive is the sixth and is shared by both halves. An empty negative array goes unused,
    // as those cases are symmetric.
    const struct {
        double positive[6], negative[6];
        bool symmetric;
        double rectify, bits, drive;
    } cases[] = {
        {{0.2, 0.4, 0.6, 0.8, 0.3, 1.0}, {}, true, 1.0, 32, 0.1},
        {{0.2, 0.4, 0.6, 0.8, 0.0, 1.0}, {}, true, 1.0, 32, 1.0},
        {{0.3, 0.6, 0.8, 0.8, 1.0, 0.9}, {0.6, 0.1, 0.9, 0.5, 1.0, 0.7}, false, 0.4, 32, 0.5},
        {{0.9, 0.1, 0.2, 0.7, 0.5, 1.0}, {0.0, 0.0, 1.0, 1.0, 0.5, 1.0}, false, -1.0, 6, 1.0},
        {{0.5, 1.0, 1.0, 1.0, 0.0, 1.0}, {}, true, 0.0, 1, 1.0},
        {{0.2, 0.4, 0.6, 0.8, 0.3, 1.0}, {0.1, 0.2, 0.3, 0.9, 0.2, 0.8}, false, 1.0, 31, 0.01},
        {{0.0, 0.0, 1.0, 1.0, 0.0, 1.0}, {}, true, 1.0, 24, 1.0},
    };
    // 4503599627370497 is 2^52 + 1, a size at which a double no longer holds a fraction.
    std::vector<double> inputs = {0.0,
                                  -0.0,
                                  1e-310,
                                  -1e-310,
                                  1e-300,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  -std::numeric_limits<double>::quiet_NaN(),
                                  1e12,
                                  -3e15,
                                  4503599627370497.0,
                                  -0.5,
                                  0.5};
    // Runs from -1.2 to 1.2 in steps of 0.0005, with small offsets that take two values in three
    // off the round grid: i = 1 gives 0.0005001.
    for (int i = -2400; i <= 2400; ++i)
        inputs.push_back(i / 2000.0 + 1e-7 * (i % 3));
    for (const auto &c : cases) {
        CTransferFunction transfer;
        const double *p = c.positive, *n = c.symmetric ? c.positive : c.negative;
        transfer.GetResponseCurve().GetPositive().Set(p[0], p[1], p[2], p[3], p[4], c.drive, p[5]);
        transfer.GetResponseCurve().GetNegative().Set(n[0], n[1], n[2], n[3], n[4], c.drive, n[5]);
        transfer.SetRectify(c.rectify);
        transfer.SetMaxValue(CTransferFunction::MaxValueForBitDepth(c.bits));
        // The edges of every knee and segment, and just beside them.
        std::vector<double> values = inputs;
        // Read only after Set, because the edges come from the points and knees the curve now
        // holds.
        for (const CWaveShapingFunction *half :
             {&transfer.GetResponseCurve().GetPositive(), &transfer.GetResponseCurve().GetNegative()}) {
            for (double edge : {half->GetXUp() - half->GetUpKnee(), half->GetXUp() + half->GetUpKnee(),
                                half->GetXDown() - half->GetDownKnee(), half->GetXDown() + half->GetDownKnee()}) {
                for (double x : {edge, std::nextafter(edge, -1.0), std::nextafter(edge, 2.0)}) {
                    // Both signs, since a half's edges are given as positive x while the negative
                    // half is reached by negative input.
                    values.push_back(x);
                    values.push_back(-x);
                }
            }
        }
        std::vector<double> expected;
        std::vector<DoubleLanes> lanes;
        // There are 14 listed inputs, 4801 from the sweep and 48 around the edges, 4863 in all: an
        // odd count.
        for (std::size_t i = 0; i < values.size(); ++i) {
            expected.push_back(transfer.Shape(values[i]));
            // The second lane runs backwards, so apart from the middle element the lanes of a pair
            // come from different places in the list, and a result leaking from one lane to the
            // other would show.
            lanes.push_back(DoubleLanes{values[i], values[values.size() - 1 - i]});
        }
        // ShapeBlock works in place, so it gets a copy and the inputs stay available for the
        // messages.
        std::vector<double> shaped = values;
        transfer.ShapeBlock(shaped.data(), static_cast<int>(shaped.size()));
        transfer.ShapeBlock(lanes.data(), static_cast<int>(lanes.size()));
        for (std::size_t i = 0; i < values.size(); ++i) {
            // Undoes the reversal: the second lane's result for value i lies at the mirrored
            // index.
            const double fromLanes[2] = {lanes[i][0], lanes[values.size() - 1 - i][1]};
            // Bytes are compared because == would reject a NaN that matches and accept 0.0 for
            // -0.0.
            for (double value : {shaped[i], fromLanes[0], fromLanes[1]})
                ASSERT_EQ(0, std::memcmp(&expected[i], &value, sizeof value))
                    << "at " << values[i] << ": " << expected[i] << " and " << value << ", bits " << c.bits;
        }
    }
}

} // namespace TransferFunctionTest
