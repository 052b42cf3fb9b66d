/*
 * Checks the gain curve of a filter that adds a delayed copy of the signal to the direct one.
 * Expected gains come from a separate complex sum and from the known places of peaks and notches.
 * The curve's settings are plain fields, which a helper fills before a test calls Compute or
 * stores the object. The remaining tests pin down the XML keys, the difference between a full and
 * a differential read, and creation and cloning through the IFunction interface.
 */
#include "Wexel/Audio/DSP/Functions/CombFilterFrequencyResponse.h"

#include "Wexel/Core/Runtime/ObjectsFactory.h"

#include "Support/PolymorphicRoundTrip.h"
#include "Support/XmlRoundTrip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>

namespace CombFilterFrequencyResponseTest {

using Wexel::Audio::DSP::Functions::CCombFilterGain;
using Wexel::Math::IFunction;

namespace {

// The delay is in samples and may be fractional. A sample rate of zero or less stands for unknown
// and is stored as an inverse of 0, which also avoids dividing by zero.
CCombFilterGain Comb(double dry, double wet, double delay, double sampleRate) {
    CCombFilterGain comb;
    comb.dry = dry;
    comb.wet = wet;
    comb.delay = delay;
    comb.invSampleRate = sampleRate > 0 ? 1.0 / sampleRate : 0.0;
    return comb;
}

// |dry + wet z^-delay| on the unit circle, as a complex sum.
double Magnitude(double dry, double wet, double delay, double sampleRate, double frequency) {
    // The delayed copy turns by frequency / sampleRate of a turn per sample of delay: 441 Hz at
    // 44100 with a delay of 100 makes exactly one turn.
    const double angle = 2 * 3.14159265358979323846 * frequency / sampleRate * delay;
    return std::abs(std::complex<double>(dry, 0) + wet * std::polar(1.0, -angle));
}

} // namespace

TEST(CombFilterFrequencyResponse, GainIsTheMagnitudeOfTheDelayedSum) {
    // The cases include full cancellation, fractional delays and a long delay of 4410 samples,
    // whose pattern repeats every 44100 / 4410 = 10 Hz.
    struct Case {
        double dry, wet, delay, sampleRate;
    } cases[] = {{1, 1, 100, 44100},
                 {1, -1, 100, 44100},
                 {1, 0.5, 37.25, 48000},
                 {0.7, -0.3, 1.5, 96000},
                 {1, 0.99, 4410, 44100}};
    for (const Case &c : cases) {
        const CCombFilterGain comb = Comb(c.dry, c.wet, c.delay, c.sampleRate);
        for (double f : {0.0, 20.0, 220.5, 441.0, 1000.0, 5000.5, 19999.0}) {
            SCOPED_TRACE(testing::Message() << c.dry << " " << c.wet << " " << c.delay << " at " << f);
            EXPECT_NEAR(Magnitude(c.dry, c.wet, c.delay, c.sampleRate, f), comb.Compute(f), 1e-9);
            // Where the two parts cancel, a squared magnitude can round to just below zero, and
            // its square root would then be NaN.
            EXPECT_FALSE(std::isnan(comb.Compute(f)));
        }
    }
}

TEST(CombFilterFrequencyResponse, PeaksAndNotchesOfFullMix) {
    EXPECT_EQ(1.0, CCombFilterGain().Compute(1234.5));

    // The pattern repeats every 44100 / 100 = 441 Hz. Halfway, at 220.5 Hz, the delayed copy has
    // made half a turn and cancels the direct signal.
    const CCombFilterGain peaks = Comb(1, 1, 100, 44100);
    EXPECT_NEAR(2.0, peaks.Compute(0), 1e-12);
    EXPECT_NEAR(2.0, peaks.Compute(441), 1e-12);
    EXPECT_NEAR(2.0, peaks.Compute(882), 1e-12);
    // Notches get a wider tolerance than peaks: an error of 1e-16 in a squared magnitude becomes
    // 1e-8 after the square root.
    EXPECT_NEAR(0.0, peaks.Compute(220.5), 1e-7);

    // A negative wet level swaps the places of peaks and notches. At 0 Hz nothing turns, so 1 - 1
    // is exactly 0.
    const CCombFilterGain notches = Comb(1, -1, 100, 44100);
    EXPECT_EQ(0.0, notches.Compute(0));
    EXPECT_NEAR(0.0, notches.Compute(441), 1e-7);
    EXPECT_NEAR(2.0, notches.Compute(220.5), 1e-12);

    // Before the sample rate is known the delay has no effect.
    const CCombFilterGain unset = Comb(1, -0.25, 100, 0);
    // With an inverse rate of 0 the angle is 0 at any frequency, which leaves 1 - 0.25 = 0.75.
    EXPECT_EQ(0.75, unset.Compute(441));
    EXPECT_EQ(0.75, unset.Compute(5000));
}

TEST(CombFilterFrequencyResponse, StoresItsFourValuesAndReadsThemBack) {
    // The keys are read one by one because a round trip alone would not notice a renamed key,
    // which would make stored documents unreadable.
    const CCombFilterGain original = Comb(0.5, -0.75, 123.25, 48000);
    Wexel::Serialization::CXmlDataObject xml("Root", 0);
    ASSERT_TRUE(original.SerializeTo(xml));
    double value = 0;
    ASSERT_TRUE(xml.ReadDouble("dry", &value));
    EXPECT_EQ(0.5, value);
    ASSERT_TRUE(xml.ReadDouble("wet", &value));
    EXPECT_EQ(-0.75, value);
    ASSERT_TRUE(xml.ReadDouble("delay", &value));
    EXPECT_EQ(123.25, value);
    ASSERT_TRUE(xml.ReadDouble("invSampleRate", &value));
    EXPECT_EQ(1.0 / 48000, value);

    CCombFilterGain read;
    ASSERT_TRUE(XmlTest::RoundTrip(original, read));
    EXPECT_EQ(original.dry, read.dry);
    EXPECT_EQ(original.wet, read.wet);
    EXPECT_EQ(original.delay, read.delay);
    EXPECT_EQ(original.invSampleRate, read.invSampleRate);
}

TEST(CombFilterFrequencyResponse, MissingValuesResetOnlyAFullRead) {
    // Builds a document that lacks only the wet level, so the same content can be read in both
    // modes.
    const auto withoutWet = [](bool differential) {
        return XmlTest::Document(
            [](Wexel::Serialization::IWriteDataStream &stream) {
                return stream.WriteDouble("dry", 0.5) && stream.WriteDouble("delay", 10) &&
                       stream.WriteDouble("invSampleRate", 0.001);
            },
            differential);
    };
    CCombFilterGain comb = Comb(1, 0.9, 3, 100);
    // The full read reports the missing key, yet still takes the values after it and puts wet back
    // to its default of 0.
    EXPECT_FALSE(withoutWet(false)->ReadObject("object", comb));
    EXPECT_EQ(0.5, comb.dry);
    EXPECT_EQ(0.0, comb.wet);
    EXPECT_EQ(10.0, comb.delay);
    EXPECT_EQ(0.001, comb.invSampleRate);

    // The read above left wet at 0, so it needs a distinct value again to show that a differential
    // read leaves it alone.
    comb.wet = 0.9;
    withoutWet(true)->ReadObject("object", comb);
    EXPECT_EQ(0.9, comb.wet);
    EXPECT_EQ(0.5, comb.dry);

    // The default for dry is 1, not 0, so an empty document yields a curve that passes the signal
    // unchanged. Starting from 3 makes the reset visible.
    CCombFilterGain empty = Comb(3, 0.9, 3, 100);
    EXPECT_FALSE(
        XmlTest::Document([](Wexel::Serialization::IWriteDataStream &) { return true; })->ReadObject("object", empty));
    EXPECT_EQ(1.0, empty.dry);
    EXPECT_EQ(0.0, empty.wet);
    EXPECT_EQ(0.0, empty.delay);
    EXPECT_EQ(0.0, empty.invSampleRate);
}

TEST(CombFilterFrequencyResponse, IsCreatedByItsIdentifierAndClonedWithItsValues) {
    std::unique_ptr<IFunction> created(
        Wexel::Runtime::CreateObjectAs<IFunction>("{79A2BB67-F753-4ab1-AB12-B4F6B41116AD}"));
    ASSERT_NE(nullptr, created);
    EXPECT_STREQ(CCombFilterGain::ClassID, created->GetTypeID());
    EXPECT_EQ(1.0, created->Compute(441));
    // Identifiers are matched with regard to case: the same digits in lower case find no class.
    EXPECT_EQ(nullptr, Wexel::Runtime::CreateObjectAs<IFunction>("{79a2bb67-f753-4ab1-ab12-b4f6b41116ad}"));

    const CCombFilterGain original = Comb(1, 1, 100, 44100);
    // Storing and cloning are two separate ways to copy a curve behind the interface. Both must
    // keep the concrete type's values, and the results are compared exactly because equal fields
    // leave no room for rounding differences.
    std::unique_ptr<IFunction> stored = XmlTest::StoreAndCreate<IFunction>(original);
    ASSERT_NE(nullptr, stored);
    EXPECT_NE(nullptr, dynamic_cast<CCombFilterGain *>(stored.get()));
    std::unique_ptr<IFunction> clone(original.Clone());
    for (double f : {0.0, 100.0, 220.5, 441.0, 3000.0}) {
        EXPECT_EQ(original.Compute(f), stored->Compute(f));
        EXPECT_EQ(original.Compute(f), clone->Compute(f));
    }
}

} // namespace CombFilterFrequencyResponseTest
