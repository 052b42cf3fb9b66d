/*
 * Checks the gain and phase-lag curves of a second-order filter section against values worked out
 * by hand and against a sine measured through the running section. The helpers build coefficients,
 * hand them with an inverse sample rate to either curve class, and wrap the same coefficients as a
 * sample processor, so plotted and measured figures come from one set of numbers. Gains are linear
 * and phase lags are in turns. Further tests cover the stored XML form, incomplete input and
 * creation by class identifier.
 */
#include "Wexel/Audio/DSP/Functions/BiquadFrequencyResponse.h"

#include "Wexel/Audio/DSP/Algorithm/BiquadDesign.h"
#include "Wexel/Core/Runtime/ObjectsFactory.h"

#include "Audio/DSP/Functions/MeasuredResponse.h"
#include "Support/PolymorphicRoundTrip.h"
#include "Support/XmlRoundTrip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace BiquadFrequencyResponseTest {

using namespace Wexel::Audio::DSP::Functions;
using Wexel::Audio::DSP::Algorithm::BiquadCoefficients;
using Wexel::Audio::DSP::Algorithm::BiquadState;
using Wexel::Math::IFunction;

namespace {

const double kRate = 44100;

BiquadCoefficients<double> Section(double b0, double b1, double b2, double c1, double c2) {
    BiquadCoefficients<double> c;
    c.b0 = b0;
    c.b1 = b1;
    c.b2 = b2;
    c.c1 = c1;
    c.c2 = c2;
    return c;
}

// Works for both curve classes because they share these setters. The curves hold the reciprocal of
// the rate, so the rate must not be zero here.
template <class R> R Response(const BiquadCoefficients<double> &c, double rate = kRate) {
    R response;
    response.SetCoefficients(c);
    response.SetInvSampleRate(1 / rate);
    return response;
}

// The lambda owns a copy of the coefficients and a fresh state, and is mutable because the state
// changes with the samples. Calling this again for each frequency keeps the tail of one sine out
// of the next measurement.
auto Runner(const BiquadCoefficients<double> &c) {
    return [c, state = BiquadState<double>()](double x) mutable { return RunBiquad(c, state, x); };
}

// Angle in radians per sample, the form the design functions take: 11025 Hz gives 2 * pi / 4,
// about 1.571.
double W(double frequency) {
    return 2 * DSPTest::kPi * frequency / kRate;
}

} // namespace

TEST(BiquadFrequencyResponse, NewObjectIsTheIdentity) {
    // A new object has b0 = 1, the other coefficients 0 and an inverse rate of 0, so its results
    // are compared exactly. With a real rate set, the same coefficients may differ in the last
    // digits.
    for (double f : {0.0, 20.0, 1000.0, 22050.0, 96000.0}) {
        EXPECT_EQ(1.0, CBiquadGain().Compute(f));
        EXPECT_EQ(0.0, CBiquadPhaseShift().Compute(f));
        EXPECT_DOUBLE_EQ(1.0, Response<CBiquadGain>(CBiquadGain().GetCoefficients()).Compute(f));
        EXPECT_DOUBLE_EQ(0.0, Response<CBiquadPhaseShift>(CBiquadGain().GetCoefficients()).Compute(f));
    }
}

TEST(BiquadFrequencyResponse, TwoPointAverageLagsAnEighthOfATurnAtAQuarterOfTheRate) {
    // At a quarter of the rate the average is (1 - i) / 2: its magnitude is sqrt(0.5) and its
    // angle -45 degrees, a lag of 45 / 360 = 0.125 turns. A positive phase result therefore means
    // delay.
    const BiquadCoefficients<double> average = Section(0.5, 0.5, 0, 0, 0);
    EXPECT_NEAR(std::sqrt(0.5), Response<CBiquadGain>(average).Compute(11025), 1e-12);
    EXPECT_NEAR(0.125, Response<CBiquadPhaseShift>(average).Compute(11025), 1e-12);
}

TEST(BiquadFrequencyResponse, AboveHalfTheRateGainIsThatOfHalfTheRateAndPhaseIsZero) {
    const BiquadCoefficients<double> c = Wexel::Audio::DSP::Algorithm::DesignPeak(W(15000), 0.5, 2);
    const CBiquadGain gain = Response<CBiquadGain>(c);
    const CBiquadPhaseShift phase = Response<CBiquadPhaseShift>(c);
    // A sampled response mirrors itself above 22050 Hz, so 30000 Hz would look like 14100 Hz,
    // close to the peak at 15000 Hz. The gain must stay flat instead.
    for (double f : {22051.0, 30000.0, 1e6}) {
        EXPECT_EQ(gain.Compute(22050), gain.Compute(f));
        EXPECT_EQ(0.0, phase.Compute(f));
    }
}

// The curves must show what the section does to a sine: the same magnitude and phase lag as
// measured on the running section.
TEST(BiquadFrequencyResponse, MatchesTheMeasuredResponseOfTheSection) {
    using namespace Wexel::Audio::DSP::Algorithm;
    // The peak designs take 10^(dB/40), the square root of the linear gain, and the shelves
    // 10^(dB/80), its fourth root: +12 dB is a gain of 3.98 and is passed as 1.41. The resonator
    // settles only if feedback is added: z^2 - 1.6z + 0.9 has poles of radius 0.949, while the
    // opposite signs would put one near -2.04.
    const struct {
        const char *name;
        BiquadCoefficients<double> c;
    } sections[] = {
        {"average", Section(0.5, 0.5, 0, 0, 0)},
        {"delay", Section(0, 0, 1, 0, 0)},
        {"peak +9 dB", DesignPeak(W(1000), 0.5, std::pow(10, 9 / 40.0))},
        {"peak -20 dB", DesignPeak(W(5000), 1.5, std::pow(10, -20 / 40.0))},
        {"low shelf +12 dB", DesignLowShelf(W(300), std::pow(10, 12 / 80.0))},
        {"high shelf -6 dB", DesignHighShelf(W(8000), std::pow(10, -6 / 80.0))},
        {"resonator", Section(0.1, 0, -0.1, 1.6, -0.9)},
    };
    for (const auto &section : sections) {
        const CBiquadGain gain = Response<CBiquadGain>(section.c);
        const CBiquadPhaseShift phase = Response<CBiquadPhaseShift>(section.c);
        for (double f : {30.0, 440.0, 1000.0, 3000.0, 11025.0, 19000.0}) {
            SCOPED_TRACE(testing::Message() << section.name << " at " << f << " Hz");
            const std::complex<double> measured = DSPTest::MeasureResponse(Runner(section.c), f, kRate);
            // The tolerance is absolute near zero and grows with the magnitude, so boosted and
            // strongly cut sections are held to a comparable standard.
            EXPECT_NEAR(std::abs(measured), gain.Compute(f), 1e-9 * (1 + std::abs(measured)));
            const double plotted = phase.Compute(f);
            EXPECT_GT(plotted, -1.0);
            EXPECT_LT(plotted, 1.0);
            // A lag is defined only up to whole turns, so the two numbers cannot be subtracted
            // directly. The two-sample delay at 11025 Hz lags half a turn, which may come out as
            // 0.5 or -0.5.
            EXPECT_NEAR(0.0, DSPTest::TurnsApart(DSPTest::LagTurns(measured), plotted), 1e-9);
        }
    }
}

TEST(BiquadFrequencyResponse, IsWrittenToXmlAndReadBack) {
    // The values must survive exactly, including a very small exponent and 1/48000, which has no
    // finite binary form and needs full precision.
    const BiquadCoefficients<double> c = Section(0.25, -1.5, 1e-300, 1.875, -0.9921875);
    const CBiquadGain source = Response<CBiquadGain>(c, 48000);
    Wexel::Serialization::CXmlDataObject xml("Root", 0);
    ASSERT_TRUE(source.SerializeTo(xml));
    const struct {
        const char *key;
        double value;
    } stored[] = {{"inputCoeff0", 0.25},   {"inputCoeff1", -1.5},        {"inputCoeff2", 1e-300},
                  {"outputCoeff1", 1.875}, {"outputCoeff2", -0.9921875}, {"invSampleRate", 1 / 48000.0}};
    for (const auto &entry : stored) {
        double value = 0;
        EXPECT_TRUE(xml.ReadDouble(entry.key, &value)) << entry.key;
        EXPECT_EQ(entry.value, value) << entry.key;
    }

    // A phase curve reads what a gain curve wrote, so both classes must keep the same keys.
    CBiquadPhaseShift read;
    ASSERT_TRUE(XmlTest::RoundTrip(source, read));
    EXPECT_TRUE(read.GetCoefficients() == c);
    EXPECT_EQ(1 / 48000.0, read.GetInvSampleRate());
}

TEST(BiquadFrequencyResponse, MissingValuesTakeNewObjectValuesUnlessTheStreamIsDifferential) {
    const XmlTest::CWriter partial(
        [](Wexel::Serialization::IWriteDataStream &stream) { return stream.WriteDouble("inputCoeff1", 0.5); });
    // No starting value here equals its default except the one replaced by the stream, so a value
    // left over from before would show. The full read reports failure but still changes the
    // object.
    CBiquadGain full = Response<CBiquadGain>(Section(3, 2, 2, 0.5, 0.25));
    EXPECT_FALSE(XmlTest::RoundTrip(partial, full));
    EXPECT_TRUE(full.GetCoefficients() == Section(1, 0.5, 0, 0, 0));
    EXPECT_EQ(0.0, full.GetInvSampleRate());

    // In a differential read an absent key means unchanged: only b1 moves, from 2 to 0.5, and the
    // read succeeds.
    CBiquadGain differential = Response<CBiquadGain>(Section(3, 2, 2, 0.5, 0.25));
    EXPECT_TRUE(XmlTest::RoundTrip(partial, differential, true));
    EXPECT_TRUE(differential.GetCoefficients() == Section(3, 0.5, 2, 0.5, 0.25));
    EXPECT_EQ(1 / kRate, differential.GetInvSampleRate());
}

TEST(BiquadFrequencyResponse, ClassesAreCreatedByTheirIdentifiersAsFunctionsOnly) {
    // The expected number is whatever the class computes at 11025 Hz for the two-point average: a
    // gain for the first, a lag in turns for the second.
    const struct {
        const char *classId;
        double gainAtQuarterRate;
    } classes[] = {{"{F5A5C4CC-51D6-49ec-A269-A3B2B1E8037E}", std::sqrt(0.5)},
                   {"{EAC674E4-4C25-46bd-8D83-F9BB83604BA7}", 0.125}};
    for (const auto &entry : classes) {
        SCOPED_TRACE(entry.classId);
        std::unique_ptr<IFunction> created(Wexel::Runtime::CreateObjectAs<IFunction>(entry.classId));
        ASSERT_NE(nullptr, created);
        EXPECT_STREQ(entry.classId, created->GetTypeID());
        EXPECT_EQ(nullptr,
                  Wexel::Runtime::CreateObjectByTypeName(entry.classId, "{00000000-0000-0000-0000-000000000000}"));

        // The coefficients are not reachable through IFunction. The cast to a reference throws if
        // the identifier made some other class.
        auto &response = dynamic_cast<CBiquadFrequencyResponse &>(*created);
        response.SetCoefficients(Section(0.5, 0.5, 0, 0, 0));
        response.SetInvSampleRate(1 / kRate);
        // A newly created curve would return 1 or 0 at 11025 Hz, so the expected result shows that
        // the coefficients and rate were stored along with the type.
        std::unique_ptr<IFunction> stored = XmlTest::StoreAndCreate<IFunction>(*created);
        ASSERT_NE(nullptr, stored);
        EXPECT_STREQ(entry.classId, stored->GetTypeID());
        EXPECT_NEAR(entry.gainAtQuarterRate, stored->Compute(11025), 1e-12);
    }
}

} // namespace BiquadFrequencyResponseTest
