/*
 * Checks a gain curve that multiplies the gains of several second-order sections and an optional
 * first-order stage. The helpers design a Butterworth processor and let the curve copy its
 * coefficients through UpdateFrom, so the plotted gain can be compared with a sine measured
 * through that same processor. The tests also fix when UpdateFrom reports a change, how the sample
 * rate spreads from the odd stage to the sections, and what a stored cascade contains. Failed and
 * differential reads and creation by identifier come last.
 */
#include "Wexel/Audio/DSP/Functions/FilterCascadeGainResponse.h"

#include "Wexel/Audio/DSP/Algorithm/ButterworthDesign.h"
#include "Wexel/Audio/DSP/Algorithm/ButterworthFilterProc.h"
#include "Wexel/Core/Runtime/ObjectsFactory.h"

#include "Audio/DSP/Functions/MeasuredResponse.h"
#include "Support/PolymorphicRoundTrip.h"
#include "Support/XmlRoundTrip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace FilterCascadeGainResponseTest {

using namespace Wexel::Audio::DSP::Functions;
using namespace Wexel::Audio::DSP::Algorithm;
using Wexel::Math::IFunction;

namespace {

const double kRate = 44100;

// A section that only scales: its gain is the factor at every frequency.
void SetScale(CBiquadGain &section, double factor) {
    BiquadCoefficients<double> c;
    c.b0 = factor;
    section.SetCoefficients(c);
}

// The design functions take the corner as radians per sample: 2000 Hz gives 2 * pi * 2000 / 44100,
// about 0.285.
ButterworthFilterProc<double> Designed(double slope, double frequency, bool lowPass) {
    ButterworthFilterProc<double> proc(1, 20);
    proc.SetOrder(slope);
    if (lowPass)
        DesignButterworthLowPass(proc, 2 * DSPTest::kPi * frequency / kRate);
    else
        DesignButterworthHighPass(proc, 2 * DSPTest::kPi * frequency / kRate);
    return proc;
}

CFilterCascadeGainResponse ResponseOf(const ButterworthFilterProc<double> &proc) {
    CFilterCascadeGainResponse response;
    // UpdateFrom passes the odd stage's inverse rate on to the sections, so a rate set beforehand
    // also reaches sections that the update adds.
    response.SetSampleRate(kRate);
    response.UpdateFrom(proc);
    return response;
}

} // namespace

TEST(FilterCascadeGainResponse, NewCascadeIsOneAndAnOddStageOfZerosSilencesIt) {
    CFilterCascadeGainResponse cascade;
    for (double f : {0.0, 1000.0, 1e6})
        EXPECT_EQ(1.0, cascade.Compute(f));
    // Without stages the product is 1. Unlike a new biquad section, a new odd stage has zero
    // coefficients, so switching it on before setting them gives a gain of 0.
    cascade.SetUseOddStage(true);
    for (double f : {0.0, 1000.0, 1e6})
        EXPECT_EQ(0.0, cascade.Compute(f));
}

TEST(FilterCascadeGainResponse, MultipliesTheGainsOfItsStages) {
    CFilterCascadeGainResponse cascade;
    cascade.SetSectionsCount(2);
    // GetSection returns a reference, so the helper changes the cascade in place. The product is
    // 0.5 * 0.8 = 0.4.
    SetScale(cascade.GetSection(0), 0.5);
    SetScale(cascade.GetSection(1), 0.8);
    EXPECT_DOUBLE_EQ(0.4, cascade.Compute(1000));

    // At 0 Hz the gain of this stage is b0 + b1 = 0.5, which halves 0.4 to 0.2. It counts only
    // once the odd stage is switched on.
    FirstOrderCoefficients<double> half;
    half.b0 = 0.25;
    half.b1 = 0.25;
    cascade.GetOddStage().SetCoefficients(half);
    cascade.SetUseOddStage(true);
    EXPECT_DOUBLE_EQ(0.2, cascade.Compute(0));
}

// Whole orders, as the Butterworth filters plot them: the curve is what the processor does.
TEST(FilterCascadeGainResponse, MatchesTheMeasuredResponseOfTheProcessor) {
    for (bool lowPass : {true, false})
        for (int slope : {1, 2, 3, 4, 7, 10}) {
            // An order splits into pairs plus a possible remainder: order 7 gives three biquads
            // and the odd stage, order 1 gives the odd stage alone.
            const ButterworthFilterProc<double> proc = Designed(slope, 2000, lowPass);
            const CFilterCascadeGainResponse response = ResponseOf(proc);
            EXPECT_EQ(slope / 2, response.GetSectionsCount());
            EXPECT_EQ((slope & 1) != 0, response.UsesOddStage());
            for (double f : {200.0, 1000.0, 2000.0, 4000.0, 15000.0}) {
                SCOPED_TRACE(testing::Message()
                             << (lowPass ? "low" : "high") << "-pass, slope " << slope << ", " << f << " Hz");
                // Processing changes the filter's state, so each measurement runs on its own copy
                // and starts from the state left by the design.
                const auto step = [p = proc](double x) mutable { return p.ProcessSample(0, x); };
                const double measured = std::abs(DSPTest::MeasureResponse(step, f, kRate));
                // The fixed part matters deep in the stopband: a tenth-order high-pass is near
                // 1e-10 at a tenth of its corner, where a purely relative limit would be too
                // strict.
                EXPECT_NEAR(measured, response.Compute(f), 1e-9 + 1e-7 * measured);
            }
        }
}

TEST(FilterCascadeGainResponse, UpdateReportsOnlyRealChanges) {
    const ButterworthFilterProc<double> proc = Designed(5, 1000, true);
    CFilterCascadeGainResponse response;
    response.SetSampleRate(kRate);
    // The first update fills the curve. Repeating it with the same processor must report nothing,
    // so a caller can use the result to decide whether to redraw.
    EXPECT_TRUE(response.UpdateFrom(proc));
    EXPECT_FALSE(response.UpdateFrom(proc));

    // SetSampleRate writes to the existing sections itself, which leaves the update nothing to do.
    response.SetSampleRate(48000);
    EXPECT_FALSE(response.UpdateFrom(proc)) << "the inverse sample rate is already in every section";
    // Setting the rate on the odd stage alone puts the sections out of step, and the next update
    // brings them back in line. Order 5 has two biquads, so section 1 is the last one.
    response.GetOddStage().SetInvSampleRate(1 / kRate);
    EXPECT_TRUE(response.UpdateFrom(proc)) << "sections take the odd stage's inverse sample rate";
    EXPECT_EQ(1 / kRate, response.GetSection(1).GetInvSampleRate());

    // Orders 5 and 4 both have two biquads (5 / 2 = 4 / 2 = 2), so this step relies on the odd
    // flag and the coefficients being compared, not just the count.
    EXPECT_TRUE(response.UpdateFrom(Designed(4, 1000, true))) << "count and odd flag";
    EXPECT_FALSE(response.UsesOddStage());
    EXPECT_TRUE(response.UpdateFrom(Designed(4, 1100, true))) << "coefficients";
    // Returns to an odd order first, so that the next step changes only from low-pass to high-pass
    // with the same structure.
    EXPECT_TRUE(response.UpdateFrom(Designed(5, 1100, true)));
    EXPECT_TRUE(response.UpdateFrom(Designed(5, 1100, false))) << "first-order coefficients among others";
}

TEST(FilterCascadeGainResponse, WritesItsSectionsAndOddStageAndReadsThemBack) {
    // Order 7 gives three biquads and the odd stage. Sections are numbered from 0, so filter2 is
    // the last and filter3 must not appear.
    const CFilterCascadeGainResponse source = ResponseOf(Designed(7, 3000, false));
    Wexel::Serialization::CXmlDataObject xml("Root", 0);
    ASSERT_TRUE(source.SerializeTo(xml));
    const std::string text = XmlTest::ToText(xml);
    for (const char *part : {"filterCount=\"3\"", "<filter0", "<filter1", "<filter2", "useOddStage=", "<oddFilter"})
        EXPECT_NE(std::string::npos, text.find(part)) << part << " in " << text;
    EXPECT_EQ(std::string::npos, text.find("<filter3"));

    CFilterCascadeGainResponse read;
    // Starting with one section shows that reading resizes the cascade to the stored count.
    read.SetSectionsCount(1);
    ASSERT_TRUE(XmlTest::RoundTrip(source, read));
    ASSERT_EQ(3, read.GetSectionsCount());
    EXPECT_TRUE(read.UsesOddStage());
    for (double f : {100.0, 3000.0, 20000.0})
        EXPECT_EQ(source.Compute(f), read.Compute(f));
}

TEST(FilterCascadeGainResponse, MissingSectionCountFailsAndKeepsTheSections) {
    // The group of sections is present but empty, so the count is missing while the odd flag after
    // it can still be read.
    const XmlTest::CWriter noCount([](Wexel::Serialization::IWriteDataStream &stream) {
        return stream.WriteObject("biquads",
                                  XmlTest::CWriter([](Wexel::Serialization::IWriteDataStream &) { return true; })) &&
               stream.WriteBool("useOddStage", true);
    });
    CFilterCascadeGainResponse cascade = ResponseOf(Designed(4, 500, true));
    // Order 4 starts without the odd stage. The failed read keeps both sections but still applies
    // the flag, so a false result does not mean that the object is unchanged.
    EXPECT_FALSE(XmlTest::RoundTrip(noCount, cascade));
    EXPECT_EQ(2, cascade.GetSectionsCount());
    EXPECT_TRUE(cascade.UsesOddStage());

    // In a differential read the absent count means no change, so even an empty document succeeds.
    CFilterCascadeGainResponse differential = ResponseOf(Designed(4, 500, true));
    EXPECT_TRUE(XmlTest::RoundTrip(XmlTest::CWriter([](Wexel::Serialization::IWriteDataStream &) { return true; }),
                                   differential, true));
    EXPECT_EQ(2, differential.GetSectionsCount());
}

TEST(FilterCascadeGainResponse, IsCreatedByItsIdentifierAsAFunctionOnly) {
    const char *classId = "{72AD14F5-FAB4-49ca-ADF7-1D4E49DA19FF}";
    std::unique_ptr<IFunction> created(Wexel::Runtime::CreateObjectAs<IFunction>(classId));
    ASSERT_NE(nullptr, created);
    EXPECT_STREQ(classId, created->GetTypeID());
    // The class is registered under the interface's type identifier, and the plain interface name
    // does not find it.
    EXPECT_EQ(nullptr, Wexel::Runtime::CreateObjectByTypeName(classId, "IFunction"));

    // Order 3 puts one biquad and the odd stage into the stored object, so the exact match at 800
    // Hz depends on both being restored.
    const CFilterCascadeGainResponse source = ResponseOf(Designed(3, 800, true));
    std::unique_ptr<IFunction> stored = XmlTest::StoreAndCreate<IFunction>(source);
    ASSERT_NE(nullptr, stored);
    EXPECT_STREQ(classId, stored->GetTypeID());
    EXPECT_EQ(source.Compute(800), stored->Compute(800));
}

} // namespace FilterCascadeGainResponseTest
