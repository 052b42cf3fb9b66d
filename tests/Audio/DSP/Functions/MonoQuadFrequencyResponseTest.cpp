/*
 * Checks gain and phase computed from first-order coefficients against the same filter run sample
 * by sample. Stage builds the coefficients, Response loads them with the inverse sample rate into
 * a gain or phase object, and MeasureResponse supplies an independent value at the same frequency.
 * The later tests cover the XML form the two classes share and their creation from class
 * identifiers.
 */
#include "Wexel/Audio/DSP/Functions/MonoQuadFrequencyResponse.h"

#include "Wexel/Core/Runtime/ObjectsFactory.h"

#include "Audio/DSP/Functions/MeasuredResponse.h"
#include "Support/PolymorphicRoundTrip.h"
#include "Support/XmlRoundTrip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace MonoQuadFrequencyResponseTest {

using namespace Wexel::Audio::DSP::Functions;
using Wexel::Audio::DSP::Algorithm::FirstOrderCoefficients;
using Wexel::Audio::DSP::Algorithm::FirstOrderState;
using Wexel::Math::IFunction;

namespace {

const double kRate = 48000;

FirstOrderCoefficients<double> Stage(double b0, double b1, double c1) {
    FirstOrderCoefficients<double> c;
    c.b0 = b0;
    c.b1 = b1;
    c.c1 = c1;
    return c;
}

template <class R> R Response(const FirstOrderCoefficients<double> &c) {
    R response;
    response.SetCoefficients(c);
    response.SetInvSampleRate(1 / kRate);
    return response;
}

} // namespace

TEST(MonoQuadFrequencyResponse, NewGainIsZeroEverywhere) {
    for (double f : {0.0, 100.0, 24000.0, 1e6})
        EXPECT_EQ(0.0, CMonoQuadGain().Compute(f));
}

TEST(MonoQuadFrequencyResponse, MatchesTheMeasuredResponseOfTheStage) {
    const FirstOrderCoefficients<double> stages[] = {
        Stage(0.5, 0.5, 0),    // two-point average
        Stage(0.1, 0.1, 0.8),  // low-pass
        Stage(0.9, -0.9, 0.8), // high-pass
        Stage(-0.6, 1, 0.6),   // allpass
        Stage(0, 1, 0),        // one-sample delay
    };
    for (const auto &c : stages) {
        const CMonoQuadGain gain = Response<CMonoQuadGain>(c);
        const CMonoQuadPhaseShift phase = Response<CMonoQuadPhaseShift>(c);
        for (double f : {25.0, 700.0, 6000.0, 12000.0, 23000.0}) {
            SCOPED_TRACE(testing::Message() << c.b0 << " " << c.b1 << " " << c.c1 << " at " << f << " Hz");
            // The lambda holds its filter state by value, so the two copies that MeasureResponse
            // drives start from the same fresh state and do not disturb each other.
            const auto step = [c, state = FirstOrderState<double>()](double x) mutable {
                return RunFirstOrder(c, state, x);
            };
            const std::complex<double> measured = DSPTest::MeasureResponse(step, f, kRate);
            EXPECT_NEAR(std::abs(measured), gain.Compute(f), 1e-9);
            // Lags of 0.9999 and 0.0001 turns are nearly equal although their plain difference is
            // almost 1, so the phases are compared round the circle.
            EXPECT_NEAR(0.0, DSPTest::TurnsApart(DSPTest::LagTurns(measured), phase.Compute(f)), 1e-9);
        }
        // Above half the sample rate, here 24000 Hz, the gain holds its value at that limit and
        // the phase is zero. The bare formula would instead mirror the gain at 18000 Hz.
        EXPECT_NEAR(gain.Compute(kRate / 2), gain.Compute(30000), 1e-12);
        EXPECT_EQ(0.0, phase.Compute(30000));
    }
}

TEST(MonoQuadFrequencyResponse, IsWrittenToXmlAndReadBack) {
    const CMonoQuadPhaseShift source = Response<CMonoQuadPhaseShift>(Stage(0.125, -0.75, 0.96875));
    CMonoQuadGain read;
    ASSERT_TRUE(XmlTest::RoundTrip(source, read));
    EXPECT_TRUE(read.GetCoefficients() == source.GetCoefficients());
    EXPECT_EQ(1 / kRate, read.GetInvSampleRate());
}

TEST(MonoQuadFrequencyResponse, MissingValuesBecomeZeroUnlessTheStreamIsDifferential) {
    // Only c1 is in the stream. A full read returns false and zeroes the absent values but still
    // takes the 0.5; a differential read, chosen by the last argument, succeeds and keeps 1, 2 and
    // the old inverse rate.
    const XmlTest::CWriter partial(
        [](Wexel::Serialization::IWriteDataStream &stream) { return stream.WriteDouble("outputCoeff1", 0.5); });
    CMonoQuadGain full = Response<CMonoQuadGain>(Stage(1, 2, 3));
    EXPECT_FALSE(XmlTest::RoundTrip(partial, full));
    EXPECT_TRUE(full.GetCoefficients() == Stage(0, 0, 0.5));
    EXPECT_EQ(0.0, full.GetInvSampleRate());

    CMonoQuadGain differential = Response<CMonoQuadGain>(Stage(1, 2, 3));
    EXPECT_TRUE(XmlTest::RoundTrip(partial, differential, true));
    EXPECT_TRUE(differential.GetCoefficients() == Stage(1, 2, 0.5));
    EXPECT_EQ(1 / kRate, differential.GetInvSampleRate());
}

TEST(MonoQuadFrequencyResponse, ClassesAreCreatedByTheirIdentifiersAsFunctionsOnly) {
    for (const char *classId : {"{6B11EF2E-A2FC-461f-8775-5CAA554B2F35}", "{48B0C70A-D795-4688-B588-A030C7283963}"}) {
        SCOPED_TRACE(classId);
        std::unique_ptr<IFunction> created(Wexel::Runtime::CreateObjectAs<IFunction>(classId));
        ASSERT_NE(nullptr, created);
        EXPECT_STREQ(classId, created->GetTypeID());
        EXPECT_EQ(nullptr, Wexel::Runtime::CreateObjectByTypeName(classId, "{EC7456EE-AA8C-421c-B49E-3E5CA6519666}"));

        auto &response = dynamic_cast<CMonoQuadFrequencyResponse &>(*created);
        response.SetCoefficients(Stage(0.5, 0.5, 0));
        response.SetInvSampleRate(1 / kRate);
        std::unique_ptr<IFunction> stored = XmlTest::StoreAndCreate<IFunction>(*created);
        ASSERT_NE(nullptr, stored);
        EXPECT_STREQ(classId, stored->GetTypeID());
        // At a quarter of the sample rate the two-point average has a gain of about 0.707 and a
        // lag of 0.125 turns, so a restored object that lost its coefficients would not match for
        // either class.
        EXPECT_EQ(created->Compute(12000), stored->Compute(12000));
    }
}

} // namespace MonoQuadFrequencyResponseTest
