#include "PluginsFilters/Quarvex/PhaseShiftNetwork.h"

#include <gtest/gtest.h>

#include <cmath>

namespace PhaseShiftNetworkTest {

using PluginsFilters::CPhaseShiftNetwork;

namespace {

const double Pi = 3.14159265358979323846;

// Steady-state amplitude and phase (radians, relative to the input) of a tone
// through channel 0; w is a whole number of cycles over the measured length.
void Measure(CPhaseShiftNetwork &network, double w, double &amplitude, double &phase) {
    const int settle = 20000, length = 20000;
    double re = 0.0, im = 0.0, power = 0.0;
    for (int n = 0; n < settle + length; ++n) {
        const double y = network.ProcessSample(0, std::sin(w * n));
        if (n >= settle) {
            // Correlation with sin and cos over whole periods' worth of samples.
            re += y * std::sin(w * n);
            im += y * std::cos(w * n);
            power += y * y;
        }
    }
    amplitude = std::sqrt(2.0 * power / length);
    phase = std::atan2(im, re);
}

} // namespace

TEST(PhaseShiftNetwork, OrderZeroPassesTheSignal) {
    CPhaseShiftNetwork network;
    network.Setup(2);
    network.Design(0.0, 0.3);
    for (double x : {0.5, -0.25, 1e-3, 0.0, 7.0}) {
        EXPECT_EQ(x, network.ProcessSample(0, x));
        EXPECT_EQ(-x, network.ProcessSample(1, -x));
    }
}

TEST(PhaseShiftNetwork, TurnsThePhaseByQuarterTurnsPerOrderAtItsFrequency) {
    // At its frequency each order lags by 90 degrees; every frequency keeps its
    // amplitude.
    const struct {
        int order;
        double lag; // in quarter turns
    } cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {8, 8}};
    for (const auto &c : cases) {
        const double w = 2 * Pi * 453 / 20000; // about 1 kHz at 44.1 kHz
        CPhaseShiftNetwork network;
        network.Setup(1);
        network.Design(c.order, w);
        double amplitude, phase;
        Measure(network, w, amplitude, phase);
        EXPECT_NEAR(1.0, amplitude, 1e-3) << "order " << c.order;
        const double expected = std::remainder(-c.lag * Pi / 2, 2 * Pi);
        EXPECT_NEAR(0.0, std::remainder(phase - expected, 2 * Pi), 2e-3) << "order " << c.order;
        for (int cycles : {32, 955, 7958}) {
            const double other = 2 * Pi * cycles / 20000;
            CPhaseShiftNetwork again;
            again.Setup(1);
            again.Design(c.order, w);
            Measure(again, other, amplitude, phase);
            EXPECT_NEAR(1.0, amplitude, 2e-3) << "order " << c.order << " at " << other;
        }
    }
}

TEST(PhaseShiftNetwork, AFractionalOrderSoundsTheSameWhateverWasDesignedBefore) {
    // 3.5 blends the first-order stage in at half weight although its order count is even: a
    // network designed afresh and one designed for another order and frequency first must agree.
    const double w = 2 * Pi * 1000.0 / 44100.0;
    CPhaseShiftNetwork fresh, reused;
    fresh.Setup(1);
    reused.Setup(1);
    fresh.Design(3.5, w);
    reused.Design(3.0, 0.9);
    reused.Design(3.5, w);
    for (int n = 0; n < 256; ++n) {
        const double x = n == 0 ? 1.0 : 0.0;
        ASSERT_EQ(reused.ProcessSample(0, x), fresh.ProcessSample(0, x)) << "sample " << n;
    }
}

TEST(PhaseShiftNetwork, FrequenciesAboveHalfTheSampleRateStayStable) {
    // 22 kHz at 32 kHz: the design is made just below half the sample rate
    // instead.
    for (double w : {2 * Pi * 22000.0 / 32000.0, Pi, 2 * Pi * 0.499, 5.0}) {
        for (int order : {1, 2, 7, 100}) {
            CPhaseShiftNetwork network;
            network.Setup(1);
            network.Design(order, w);
            double peak = 0.0;
            unsigned noise = 1;
            for (int n = 0; n < 50000; ++n) {
                noise = noise * 1664525u + 1013904223u;
                const double x = (noise >> 8) / double(1 << 24) - 0.5;
                peak = std::max(peak, std::fabs(network.ProcessSample(0, x)));
            }
            EXPECT_TRUE(std::isfinite(peak)) << "order " << order << " at " << w;
            EXPECT_LT(peak, 50.0) << "order " << order << " at " << w;
        }
    }
}

TEST(PhaseShiftNetwork, ChannelsKeepTheirOwnStates) {
    CPhaseShiftNetwork network, single;
    network.Setup(2);
    single.Setup(1);
    network.Design(5, 0.2);
    single.Design(5, 0.2);
    for (int n = 0; n < 200; ++n) {
        network.ProcessSample(1, 1.0);
        const double x = std::sin(0.05 * n);
        EXPECT_EQ(single.ProcessSample(0, x), network.ProcessSample(0, x));
    }
}

} // namespace PhaseShiftNetworkTest
