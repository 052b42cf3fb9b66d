/*
 * Tests a half-band low-pass made of two allpass branches, in three layers. First the designs: the
 * response measured from an impulse is held against the stop and pass band limits and against the
 * formula for the coefficients. Then Interpolate and Decimate are shown to equal pairs of Step
 * calls, and last the block routines to equal Interpolate and Decimate bit for bit. A filter keeps
 * its state between calls, separately for each channel, so an exact comparison needs both filters
 * to have had the same history.
 */
#include "PluginsFilters/Quarvex/HalfBandFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <vector>

namespace HalfBandFilterTest {

using PluginsFilters::CHalfBandFilter;
using Wexel::Audio::DSP::Algorithm::DoubleLanes;

namespace {

const double Pi = 3.14159265358979323846;

// Expects a filter that has had no input yet, since older values would ring into the response. It
// runs channel 0 and leaves it with the impulse's tail.
std::vector<double> ImpulseResponse(CHalfBandFilter &filter, int length) {
    std::vector<double> response(length);
    for (int n = 0; n < length; ++n)
        response[n] = filter.Step(0, n == 0 ? 1.0 : 0.0);
    return response;
}

// |H| at w radians per sample, from the impulse response.
double Measured(const std::vector<double> &response, double w) {
    // This is the Fourier sum of the response at one frequency. It matches the true value as long
    // as the response has died away within the given length.
    std::complex<double> sum = 0.0;
    for (std::size_t n = 0; n < response.size(); ++n)
        sum += response[n] * std::polar(1.0, -w * static_cast<double>(n));
    return std::abs(sum);
}

// |H| at w from the coefficients: g (A(z^2) + z^-1 B(z^2)), each branch a product of allpass
// sections (c + z^-2) / (1 + c z^-2).
double Expected(const CHalfBandFilter &filter, double w) {
    const std::complex<double> zi = std::polar(1.0, -w), zi2 = zi * zi;
    // With no sections both products stay 1, which leaves g (1 + z^-1). At w = 0 every section is
    // 1, so the magnitude is 2 g: a gain of 0.5 gives a pass band of 1. At w = pi the delayed
    // branch changes sign and the two cancel.
    std::complex<double> a = 1.0, b = 1.0;
    for (int k = 0; k < filter.GetCoefficientsCount(); ++k) {
        a *= (filter.GetBranchA()[k] + zi2) / (1.0 + filter.GetBranchA()[k] * zi2);
        b *= (filter.GetBranchB()[k] + zi2) / (1.0 + filter.GetBranchB()[k] * zi2);
    }
    return std::abs(filter.GetGain() * (a + zi * b));
}

double dB(double magnitude) {
    // A magnitude of 0 gives minus infinity, which still meets an upper limit on the stop band.
    return 20.0 * std::log10(magnitude);
}

} // namespace

TEST(HalfBandFilter, EveryDesignIsAHalfBandLowPassWithItsStopBand) {
    // Stop band from stopEdge x pi (radians per high-rate sample) up to pi, at least as deep as
    // given; the pass band up to 0.4 pi flat within passRipple.
    const struct {
        int set, type;
        double stopEdge, stopBand, passRipple;
    } designs[] = {
        {0, 1, 0.60, -36.0, 2e-4},  {0, 2, 0.60, -68.5, 1e-7},   {0, 3, 0.55, -80.0, 1e-8}, {0, 4, 0.55, -106.5, 1e-10},
        {0, 5, 0.55, -96.5, 1e-10}, {0, 6, 0.55, -159.0, 1e-13}, {1, 1, 0.60, -36.0, 2e-4}, {1, 2, 0.55, -53.5, 1e-5},
        {1, 3, 0.51, -51.4, 1e-5},  {1, 4, 0.51, -69.1, 1e-7},   {1, 5, 0.51, -86.7, 1e-8}, {1, 6, 0.51, -103.8, 1e-10},
    };
    for (const auto &d : designs) {
        CHalfBandFilter filter(1, 0.5);
        filter.Design(d.type, d.set);
        ASSERT_EQ(d.type, filter.GetCoefficientsCount());
        const std::vector<double> response = ImpulseResponse(filter, 1 << 14);
        for (int i = 0; i <= 200; ++i) {
            // 201 points with both ends included: for stopEdge 0.6, i = 100 is 0.8 pi and i = 200
            // is pi.
            const double w = Pi * (d.stopEdge + (1.0 - d.stopEdge) * i / 200);
            const double measured = Measured(response, w);
            EXPECT_LE(dB(measured), d.stopBand) << "set " << d.set << " type " << d.type << " at " << w / Pi << " pi";
            // Ties the running filter to its published coefficients; the limit above would also
            // pass for a filter that differs from them.
            EXPECT_NEAR(Expected(filter, w), measured, 1e-9);
        }
        for (int i = 0; i <= 100; ++i) {
            const double w = 0.4 * Pi * i / 100;
            EXPECT_NEAR(1.0, Measured(response, w), d.passRipple)
                << "set " << d.set << " type " << d.type << " at " << w / Pi << " pi";
        }
        // Here z^-2 is -1, so each section is (c - 1) / (1 - c) = -1 whatever its coefficient.
        // Both branches have the same number of sections and end with the same sign, and 0.5 |1 -
        // i| is the square root of 0.5.
        EXPECT_NEAR(std::sqrt(0.5), Measured(response, Pi / 2), 1e-9) << "set " << d.set << " type " << d.type;
    }
}

TEST(HalfBandFilter, TypesOutsideTheTablesTakeTypeFour) {
    // Type 0 exists in set 1, as the design without sections, but not in set 0, where it falls
    // back to type 4 like the negative and too large ones.
    const struct {
        int set, type, count;
    } cases[] = {{0, 0, 4}, {0, -3, 4}, {0, 7, 4}, {1, 7, 4}, {1, 100, 4}, {1, 0, 0}, {0, 6, 6}, {1, 2, 2}};
    for (const auto &c : cases) {
        CHalfBandFilter filter(1);
        filter.Design(c.type, c.set);
        EXPECT_EQ(c.count, filter.GetCoefficientsCount()) << "set " << c.set << " type " << c.type;
        EXPECT_EQ(c.set, filter.GetDesignSet());
    }
    CHalfBandFilter four(1), other(1);
    four.Design(4, 0);
    other.Design(9, 0);
    // An equal last coefficient shows that type four's values are taken over, not just its count.
    EXPECT_EQ(four.GetBranchA()[3], other.GetBranchA()[3]);
}

TEST(HalfBandFilter, WithoutSectionsAveragesTwoNeighbours) {
    CHalfBandFilter filter(1, 0.5);
    filter.Design(0, 1);
    const double x[] = {1.0, 3.0, -2.0, 0.5};
    double previous = 0.0;
    for (double v : x) {
        // The outputs are 0.5, 2, 0.5 and -0.75. These sums and halves are exact in binary, so
        // equality can be asked for.
        EXPECT_EQ((v + previous) * 0.5, filter.Step(0, v));
        previous = v;
    }
}

TEST(HalfBandFilter, InterpolationAndDecimationGiveALowToneBack) {
    // Interpolating puts a zero after each input, which halves the tone's level; gain 1 makes up
    // for that, while the way down uses 0.5.
    CHalfBandFilter up(1, 1.0), down(1, 0.5);
    up.Design(3, 1);
    down.Design(3, 1);
    const double w = 0.1 * Pi; // at the low rate
    double peak = 0.0, image = 0.0;
    for (int n = 0; n < 4000; ++n) {
        double first, second;
        up.Interpolate(0, std::sin(w * n), first, second);
        if (n > 2000) {
            peak = std::max(peak, std::fabs(down.Decimate(0, first, second)));
            // The high-rate pair of a tone well below the low rate's Nyquist frequency: its image
            // would make neighbours differ by much more than the tone's own step.
            image = std::max(image, std::fabs(first - second));
        } else {
            // The outputs are ignored while the filters settle, but the decimator still has to see
            // these pairs to build up its state.
            down.Decimate(0, first, second);
        }
    }
    EXPECT_NEAR(1.0, peak, 1e-3);
    // At the high rate the tone moves w / 2 per value, so neighbours differ by at most 2 sin(w /
    // 4), about 0.157.
    EXPECT_LT(image, 2 * std::sin(w / 4) + 1e-3);
}

TEST(HalfBandFilter, ChannelsKeepTheirOwnStatesAndClearForgetsThem) {
    CHalfBandFilter filter(2);
    filter.Design(2, 0);
    CHalfBandFilter single(1);
    single.Design(2, 0);
    for (int n = 0; n < 50; ++n) {
        const double x = std::cos(0.3 * n);
        // Channel 1 gets a loud constant between the steps of channel 0, so a state shared by the
        // two would break the match with the single-channel filter.
        filter.Step(1, 7.0);
        EXPECT_EQ(single.Step(0, x), filter.Step(0, x));
    }
    filter.Clear();
    for (int n = 0; n < 30; ++n)
        EXPECT_EQ(0.0, filter.Step(1, 0.0));
}

TEST(HalfBandFilter, InterpolateAndDecimateGiveExactlyWhatTwoStepsGive) {
    for (int type = 1; type <= 6; ++type) {
        CHalfBandFilter up(1, 1.0), upByStep(1, 1.0), down(1), downByStep(1);
        for (CHalfBandFilter *filter : {&up, &upByStep, &down, &downByStep})
            filter->Design(type, 1);
        for (int n = 0; n < 400; ++n) {
            // A loud burst, then a decay into the range that is flushed.
            const double x = std::sin(0.7 * n + 0.3 * n * n) * std::pow(10.0, -n);
            double first, second;
            up.Interpolate(0, x, first, second);
            ASSERT_EQ(upByStep.Step(0, x), first) << type << " " << n;
            ASSERT_EQ(upByStep.Step(0, 0.0), second) << type << " " << n;
            // Decimate returns the output of the first step. The second step's output is dropped,
            // but the step is needed to advance the state.
            const double y = downByStep.Step(0, first);
            downByStep.Step(0, second);
            ASSERT_EQ(y, down.Decimate(0, first, second)) << type << " " << n;
        }
    }
}

TEST(HalfBandFilter, TinyStatesBecomeZero) {
    CHalfBandFilter filter(1);
    filter.Design(6, 0);
    filter.Step(0, 1e-300);
    // Starts away from zero, so that the final check depends on the loop having run.
    double last = 1.0;
    for (int n = 0; n < 5000; ++n)
        last = filter.Step(0, 0.0);
    EXPECT_EQ(0.0, last);
    // The input is itself denormal and must come out as exact zero.
    EXPECT_EQ(0.0, filter.Step(0, 1e-310));
}

// The block routines against the per-value ones, for every design, on one channel and on a pair of
// channels side by side, over blocks of several lengths: signals that sink into the denormal
// range, then noise, so that the flushes and the carried states both count.
TEST(HalfBandFilter, BlocksGiveThePerValueResultsBitForBit) {
    std::vector<double> signals[2];
    unsigned seed = 7;
    for (int n = 0; n < 1000; ++n) {
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits of the seed become a value from -1 up to, but not including, 1. The
        // fixed start seed gives the same noise on every run.
        const double noise = (seed >> 8) / double(1 << 24) * 2.0 - 1.0;
        // The two signals decay from different places and turn to noise at 120 and 200, so for a
        // while one lane is sinking while its neighbour is loud.
        signals[0].push_back(n < 120 ? (n == 0 ? 1e-300 : 0.0) : noise);
        signals[1].push_back(n < 200 ? (n == 3 ? -1e-290 : 0.0) : 0.5 * noise);
    }
    const int lengths[] = {1, 5, 64, 133};
    for (int set = 0; set < 2; ++set) {
        // Set 0 has no type 0 and would only repeat type 4.
        for (int type = set == 1 ? 0 : 1; type <= 6; ++type) {
            for (bool interpolating : {true, false}) {
                SCOPED_TRACE(testing::Message() << "set " << set << " type " << type << (interpolating ? " up" : " down"));
                const double gain = interpolating ? 1.0 : 0.5;
                // Value by value on channels 0 and 1; in blocks on the pair 0, 1 and on channel 2 alone.
                CHalfBandFilter reference(2, gain), blocks(3, gain);
                reference.Design(type, set);
                blocks.Design(type, set);
                std::vector<double> expected[2], pair[2], single;
                std::size_t at = 0;
                // The longest decimating block reads 2 x 133 = 266 inputs, so this leaves room for
                // whichever length comes next. Both directions stop after 812 inputs.
                for (int block = 0; at + 2 * 133 <= signals[0].size(); ++block) {
                    const int n = lengths[block % 4];
                    const int inputs = interpolating ? n : 2 * n;
                    const int outputs = interpolating ? 2 * n : n;
                    for (int c = 0; c < 2; ++c) {
                        const double *x = signals[c].data() + at;
                        for (int i = 0; i < n; ++i) {
                            if (interpolating) {
                                double first, second;
                                reference.Interpolate(c, x[i], first, second);
                                expected[c].push_back(first);
                                expected[c].push_back(second);
                            } else {
                                expected[c].push_back(reference.Decimate(c, x[2 * i], x[2 * i + 1]));
                            }
                        }
                    }
                    std::vector<DoubleLanes> lanesIn, lanesOut(outputs);
                    for (int i = 0; i < inputs; ++i)
                        lanesIn.push_back(DoubleLanes{signals[0][at + i], signals[1][at + i]});
                    std::vector<double> out(outputs);
                    if (interpolating) {
                        blocks.InterpolateBlock(0, lanesIn.data(), lanesOut.data(), n);
                        blocks.InterpolateBlock(2, signals[0].data() + at, out.data(), n);
                    } else {
                        blocks.DecimateBlock(0, lanesIn.data(), lanesOut.data(), n);
                        blocks.DecimateBlock(2, signals[0].data() + at, out.data(), n);
                    }
                    for (const DoubleLanes &lanes : lanesOut) {
                        pair[0].push_back(lanes[0]);
                        pair[1].push_back(lanes[1]);
                    }
                    single.insert(single.end(), out.begin(), out.end());
                    at += inputs;
                }
                const std::size_t bytes = expected[0].size() * sizeof(double);
                // The byte count comes from the expected values, so the sizes must agree before
                // memory is compared. Comparing bytes also tells -0.0 from 0.0, which == would
                // not.
                ASSERT_EQ(expected[0].size(), single.size());
                EXPECT_EQ(0, std::memcmp(expected[0].data(), single.data(), bytes));
                EXPECT_EQ(0, std::memcmp(expected[0].data(), pair[0].data(), bytes));
                EXPECT_EQ(0, std::memcmp(expected[1].data(), pair[1].data(), bytes));
            }
        }
    }
}

} // namespace HalfBandFilterTest
