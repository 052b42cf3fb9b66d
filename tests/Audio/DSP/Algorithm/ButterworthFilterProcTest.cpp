#include "Wexel/Audio/DSP/Algorithm/ButterworthFilterProc.h"

#include "Wexel/Audio/DSP/Algorithm/ButterworthDesign.h"

#include "Audio/DSP/Functions/MeasuredResponse.h"
#include "Audio/DSP/Support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>

namespace ButterworthFilterProcTest {

using namespace Wexel::Audio::DSP::Algorithm;
using DSPTest::kPi;

namespace {

using Complex = std::complex<double>;

void Design(ButterworthFilterProc<double> &proc, double frequency, double rate, bool lowPass) {
    const double w = 2 * kPi * frequency / rate;
    if (lowPass)
        DesignButterworthLowPass(proc, w);
    else
        DesignButterworthHighPass(proc, w);
}

ButterworthFilterProc<double> Make(double slope, double frequency, double rate, bool lowPass, int channels = 1) {
    ButterworthFilterProc<double> proc(channels, 20);
    proc.SetOrder(slope);
    Design(proc, frequency, rate, lowPass);
    return proc;
}

// The magnitude of an ideal digital Butterworth filter of order n made by the bilinear transform
// (the frequency axis warped by tan).
double ButterworthMagnitude(int n, double f, double corner, double rate, bool lowPass) {
    double ratio = std::tan(kPi * f / rate) / std::tan(kPi * corner / rate);
    if (!lowPass)
        ratio = 1 / ratio;
    return 1 / std::sqrt(1 + std::pow(ratio, 2 * n));
}

// H(e^jw) of the processor from its coefficients and weights: the frame step as a formula.
Complex Response(const BiquadFiltersCascadeProc<double> &proc, double w) {
    const Complex z1 = std::polar(1.0, -w), z2 = z1 * z1;
    Complex h = 1;
    const int count = proc.GetSectionsCount();
    for (int k = 0; k < count; ++k) {
        const BiquadCoefficients<double> &c = proc.GetSection(k);
        const Complex section = (c.b0 + c.b1 * z1 + c.b2 * z2) / (1.0 - c.c1 * z1 - c.c2 * z2);
        const double wl = k == count - 1 ? proc.GetLastSectionWeight() : 0;
        h *= wl != 0 ? wl * section + (1 - wl) : section;
    }
    const double wf = proc.GetFirstOrderWeight();
    if (wf != 0) {
        const FirstOrderCoefficients<double> &c = proc.GetFirstOrder();
        h *= wf * (c.b0 + c.b1 * z1) / (1.0 - c.c1 * z1) + (1 - wf);
    }
    return h;
}

} // namespace

TEST(BiquadFiltersCascadeProc, OrderSetUpGivesSectionsFlagAndWeights) {
    const struct {
        double slope;
        int order, sections;
        bool odd;
        double lastWeight, firstOrderWeight;
    } cases[] = {
        {0, 0, 0, false, 1, 0},    {1, 1, 0, true, 0, 1},
        {2, 2, 1, false, 1, 0},    {2.5, 3, 1, true, 0, 0.5},
        {2.6, 3, 1, true, 0, 0.6}, {3.3, 4, 2, false, 0.3, 0.7},
        {4, 4, 2, false, 1, 0},    {19.75, 20, 10, false, 0.75, 0.25},
        {-1, 0, 0, false, 1, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.slope);
        BiquadFiltersCascadeProc<double> proc(20);
        proc.SetOrder(c.slope);
        EXPECT_EQ(c.order, proc.GetOrder());
        EXPECT_EQ(c.sections, proc.GetSectionsCount());
        EXPECT_EQ(c.odd, proc.IsOdd());
        EXPECT_NEAR(c.lastWeight, proc.GetLastSectionWeight(), 1e-12);
        EXPECT_NEAR(c.firstOrderWeight, proc.GetFirstOrderWeight(), 1e-12);
        EXPECT_NEAR(c.slope > 0 ? kPi / c.slope : 0, proc.GetAngleStep(), 1e-12);
    }
}

TEST(ButterworthFilterProc, SlopeZeroPassesTheInputUnchanged) {
    ButterworthFilterProc<double> proc = Make(0, 1000, 44100, true, 2);
    std::mt19937 random(3);
    std::uniform_real_distribution<double> noise(-1, 1);
    for (int n = 0; n < 1000; ++n) {
        double frame[2] = {noise(random), noise(random)};
        const double x0 = frame[0], x1 = frame[1];
        proc.ProcessFrame(frame);
        ASSERT_EQ(x0, frame[0]);
        ASSERT_EQ(x1, frame[1]);
    }
}

// The sections take their pole angles from the order: p = sin((2k + 1) pi / 2N), that is
// 1 / 2Q of the k-th Butterworth pole pair.
TEST(ButterworthFilterProc, SectionsTakeTheButterworthPoleAngles) {
    const double w = 2 * kPi * 1000 / 44100;
    for (int order : {2, 4, 7, 20}) {
        const ButterworthFilterProc<double> proc = Make(order, 1000, 44100, true);
        ASSERT_EQ(order / 2, proc.GetSectionsCount());
        for (int k = 0; k < order / 2; ++k) {
            const double c2 = proc.GetSection(k).c2;
            const double p = (1 + c2) / (1 - c2) / std::sin(w);
            EXPECT_NEAR(std::sin((2 * k + 1) * kPi / (2 * order)), p, 1e-12) << order << " " << k;
        }
    }
}

// Each whole slope is the ideal Butterworth magnitude: 1/sqrt(2) at the corner, for every slope,
// both types and any corner; and so are the samples that run through the processor.
TEST(ButterworthFilterProc, WholeSlopesGiveTheButterworthMagnitude) {
    for (bool lowPass : {true, false})
        for (double corner : {20.0, 1000.0, 15000.0})
            for (int slope = 1; slope <= 20; ++slope) {
                SCOPED_TRACE(testing::Message()
                             << (lowPass ? "low" : "high") << "-pass at " << corner << " Hz, slope " << slope);
                const ButterworthFilterProc<double> proc = Make(slope, corner, 44100, lowPass);
                EXPECT_NEAR(std::sqrt(0.5), std::abs(Response(proc, 2 * kPi * corner / 44100)), 1e-9);
                for (double f : {corner / 3, corner * 0.9, corner * 1.1, corner * 1.4}) {
                    if (f >= 22050)
                        continue;
                    EXPECT_NEAR(ButterworthMagnitude(slope, f, corner, 44100, lowPass),
                                std::abs(Response(proc, 2 * kPi * f / 44100)), 1e-9);
                }
            }
    for (int slope : {1, 2, 5, 12})
        for (bool lowPass : {true, false}) {
            const auto step = [p = Make(slope, 1000, 44100, lowPass)](double x) mutable {
                return p.ProcessSample(0, x);
            };
            for (double f : {500.0, 1000.0, 2000.0})
                EXPECT_NEAR(ButterworthMagnitude(slope, f, 1000, 44100, lowPass),
                            std::abs(DSPTest::MeasureResponse(step, f, 44100)), 1e-7)
                    << slope << " " << lowPass << " " << f;
        }
}

// Between whole slopes the last order unit is blended with the dry signal: s = 2.5 runs one
// section and the first-order stage at half weight, s = 3.3 a second section at 0.3 and the
// first-order stage at 0.7. What the samples go through is that blend.
TEST(ButterworthFilterProc, FractionalSlopesBlendTheLastOrderUnit) {
    const double rate = 48000, corner = 2000;
    for (bool lowPass : {true, false})
        for (double slope : {0.5, 1.5, 2.5, 2.6, 3.3, 7.9, 12.2}) {
            const ButterworthFilterProc<double> proc = Make(slope, corner, rate, lowPass);
            // Independently: whole Butterworth sections at the fractional order's pole angles,
            // and the bilinear first-order stage at the corner.
            const double w = 2 * kPi * corner / rate;
            const Complex z1 = std::polar(1.0, -w);
            const int order = static_cast<int>(std::ceil(slope));
            const double fraction = 1 - (order - slope);
            Complex expected = 1;
            for (int k = 0; k < order / 2; ++k) {
                const double p = std::sin((k + 0.5) * kPi / slope);
                const double alpha = p * std::sin(w), cs = std::cos(w);
                const double b1 = lowPass ? 1 - cs : -(1 + cs), b0 = lowPass ? b1 / 2 : -b1 / 2;
                const Complex section =
                    (b0 + b1 * z1 + b0 * z1 * z1) / ((1 + alpha) - 2 * cs * z1 + (1 - alpha) * z1 * z1);
                const bool last = k == order / 2 - 1 && order % 2 == 0;
                expected *= last ? fraction * section + (1 - fraction) : section;
            }
            const double t = std::tan(w / 2);
            const Complex s = (1.0 - z1) / (1.0 + z1);
            const Complex firstOrder = lowPass ? t / (s + t) : s / (s + t);
            const double wf = order % 2 ? fraction : order - slope;
            expected *= wf * firstOrder + (1 - wf);

            SCOPED_TRACE(testing::Message() << (lowPass ? "low" : "high") << "-pass, slope " << slope);
            const auto step = [p = proc](double x) mutable { return p.ProcessSample(0, x); };
            const Complex measured = DSPTest::MeasureResponse(step, corner, rate);
            EXPECT_NEAR(0.0, std::abs(measured - expected), 1e-7);
        }
}

// A slope ramp from an even order runs the first-order stage at a growing weight: it must be
// designed for the corner, not left with zero (or another corner's) coefficients, which faded the
// output towards silence and let it jump back at the end of the ramp.
TEST(ButterworthFilterProc, SlopeRampsFromEvenOrdersKeepThePassBand) {
    for (bool lowPass : {true, false}) {
        SCOPED_TRACE(lowPass ? "low-pass" : "high-pass");
        const double rate = 44100;
        // Pass band tone: far below a low-pass corner, far above a high-pass one.
        const double corner = lowPass ? 8000 : 100, tone = lowPass ? 200 : 8000;
        ButterworthFilterProc<double> proc(1, 20);
        proc.SetOrder(3);
        Design(proc, lowPass ? 50 : 20000, rate, lowPass); // another corner, then back to even
        proc.SetOrder(4);
        Design(proc, corner, rate, lowPass);
        // Down from 4 to 3 and up again to 4.
        double low = 10, high = 0;
        for (int n = 0; n <= 40; ++n) {
            proc.SetOrder(n <= 20 ? 4 - n / 20.0 : 3 + (n - 20) / 20.0);
            Design(proc, corner, rate, lowPass);
            const double magnitude = std::abs(Response(proc, 2 * kPi * tone / rate));
            low = std::fmin(low, magnitude);
            high = std::fmax(high, magnitude);
        }
        EXPECT_GT(low, 0.99);
        EXPECT_LT(high, 1.01);
    }
}

TEST(ButterworthFilterProc, OutputAmplitudeFollowsTheRampWithoutDips) {
    const double rate = 44100, tone = 200;
    ButterworthFilterProc<double> proc = Make(4, 8000, rate, true);
    double peak = 0, lowest = 10;
    for (int n = 0; n < 44100; ++n) {
        if (n >= 4410) {
            proc.SetOrder(4 - (n - 4410) / 39690.0);
            DesignButterworthLowPass(proc, 2 * kPi * 8000 / rate);
        }
        const double y = proc.ProcessSample(0, std::sin(2 * kPi * tone * n / rate));
        peak = std::fmax(peak, std::fabs(y));
        if (n % 2205 == 2204 && n > 4410) {
            lowest = std::fmin(lowest, peak);
            peak = 0;
        }
    }
    EXPECT_GT(lowest, 0.98);
}

TEST(ButterworthFilterProc, HighestFrequenciesStayStableAtEveryRate) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> noise(-1, 1);
    for (double rate : {22050.0, 32000.0, 44100.0, 96000.0, 192000.0})
        for (bool lowPass : {true, false})
            for (double frequency : {22000.0, 20000.0, 20.0})
                for (double slope : {1.0, 2.0, 3.5, 8.0, 20.0}) {
                    SCOPED_TRACE(testing::Message() << (lowPass ? "low" : "high") << "-pass " << frequency << " Hz at "
                                                    << rate << " Hz, slope " << slope);
                    ButterworthFilterProc<double> proc = Make(slope, frequency, rate, lowPass);
                    double peak = 0;
                    for (int n = 0; n < 8000; ++n) {
                        const double y = proc.ProcessSample(0, noise(random));
                        peak = std::isnan(y) ? HUGE_VAL : std::fmax(peak, std::fabs(y));
                    }
                    EXPECT_LT(peak, 100);
                }
}

TEST(ButterworthFilterProc, DesignsAndSamplesAllocateNothingOncePrepared) {
    ButterworthFilterProc<double> proc(2, 0);
    proc.Prepare(20);
    ButterworthFilterProc<double> copy(proc);
    DSPTest::CAllocationScope scope;
    for (ButterworthFilterProc<double> *p : {&proc, &copy})
        for (double slope = 0; slope <= 20; slope += 0.25) {
            p->SetOrder(slope);
            DesignButterworthHighPass(*p, 0.3);
            double frame[2] = {0.5, -0.5};
            p->ProcessFrame(frame);
        }
    EXPECT_EQ(0u, scope.GetCount());
}

TEST(ButterworthFilterProc, ChannelsRunOnTheirOwnStates) {
    ButterworthFilterProc<double> proc = Make(5, 1000, 44100, true, 2);
    ButterworthFilterProc<double> single = Make(5, 1000, 44100, true, 1);
    for (int n = 0; n < 100; ++n) {
        double frame[3] = {n == 0 ? 1.0 : 0.0, 0.0, 7.0};
        proc.ProcessFrame(frame);
        EXPECT_EQ(single.ProcessSample(0, n == 0 ? 1.0 : 0.0), frame[0]);
        EXPECT_EQ(0.0, frame[1]);
        EXPECT_EQ(7.0, frame[2]) << "beyond the channel records";
    }
    proc.ClearStates();
    double frame[2] = {0, 0};
    proc.ProcessFrame(frame);
    EXPECT_EQ(0.0, frame[0]);
}

} // namespace ButterworthFilterProcTest
