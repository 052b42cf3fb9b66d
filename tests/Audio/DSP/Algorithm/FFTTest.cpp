/*
 * Checks the in-place real transform TFFT against sums worked out term by term in long double. An
 * object gets its tables from SetCount, after which RealDFT runs forward with 1 and inverse with
 * -1 over the same array and returns false for a length it cannot serve. Both directions share one
 * packing of n numbers, and a round trip scales the input by n / 2. Further tests cover shorter
 * lengths, copies, threads that need the same tables at once, and memory use.
 */
#include "Wexel/Audio/DSP/Algorithm/FFT.h"

#include "Audio/DSP/Support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <thread>
#include <vector>

namespace FFTTest {

using Wexel::Audio::DSP::Algorithm::TFFT;

namespace {

const double Pi = 3.14159265358979323846;

// The seed is passed in so that a failing size can be run again with the same signal.
std::vector<double> RandomSignal(int n, unsigned seed) {
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<double> x(n);
    for (double &v : x)
        v = uniform(generator);
    return x;
}

// cos and sin of 2 pi i / n for i < n, each computed on its own.
struct CUnitCircle {
    explicit CUnitCircle(int n) : cos(n), sin(n) {
        for (int i = 0; i < n; ++i) {
            // The 2.0L factor lifts the angle to long double, so the reference carries its sums in
            // a wider type than the transform where the platform has one.
            cos[i] = std::cos(2.0L * Pi * i / n);
            sin[i] = std::sin(2.0L * Pi * i / n);
        }
    }
    std::vector<long double> cos, sin;
};

// The forward packing computed term by term: R[0], R[n/2], then R[k], I[k] with the sine added.
std::vector<double> DirectForward(const std::vector<double> &x) {
    const int n = static_cast<int>(x.size());
    const CUnitCircle circle(n);
    std::vector<double> packed(n);
    for (int k = 0; k <= n / 2; ++k) {
        long double re = 0, im = 0;
        for (int j = 0; j < n; ++j) {
            // The angle repeats after n steps, so j * k is reduced modulo n and one turn of the
            // circle is enough. The product is formed in 64 bits to keep it from overflowing at
            // large n.
            const int i = static_cast<int>((static_cast<long long>(j) * k) % n);
            re += x[j] * circle.cos[i];
            im += x[j] * circle.sin[i];
        }
        // Bins 0 and n / 2 have no sine part, so their two real values share the first two slots
        // and the whole spectrum fits into n numbers.
        if (k == 0)
            packed[0] = static_cast<double>(re);
        else if (k == n / 2)
            packed[1] = static_cast<double>(re);
        else {
            packed[2 * k] = static_cast<double>(re);
            packed[2 * k + 1] = static_cast<double>(im);
        }
    }
    return packed;
}

// The inverse formula applied to a packing term by term.
std::vector<double> DirectInverse(const std::vector<double> &a) {
    const int n = static_cast<int>(a.size());
    const CUnitCircle circle(n);
    std::vector<double> x(n);
    for (int k = 0; k < n; ++k) {
        // The two unpaired bins count half. This is what makes the inverse of a forward transform
        // come out as n / 2 times the input, at every index alike.
        long double sum = (a[0] + a[1] * (k % 2 == 0 ? 1.0L : -1.0L)) / 2;
        for (int j = 1; j < n / 2; ++j) {
            const int i = static_cast<int>((static_cast<long long>(j) * k) % n);
            sum += a[2 * j] * circle.cos[i] + a[2 * j + 1] * circle.sin[i];
        }
        x[k] = static_cast<double>(sum);
    }
    return x;
}

void ExpectNear(const std::vector<double> &expected, const std::vector<double> &actual, double tolerance) {
    // The sizes are checked first because the loop indexes both vectors by the first one's size. A
    // failed ASSERT leaves this helper, not the test that called it.
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_NEAR(expected[i], actual[i], tolerance) << "entry " << i;
}

} // namespace

TEST(FFT, ForwardAndInverseMatchTheDirectTransformAtEverySize) {
    for (int n = 2; n <= 4096; n *= 2) {
        SCOPED_TRACE(n);
        TFFT<double> fft;
        fft.SetCount(n);
        const std::vector<double> x = RandomSignal(n, static_cast<unsigned>(n));
        std::vector<double> a = x;
        ASSERT_TRUE(fft.RealDFT(n, 1, a.data()));
        ExpectNear(DirectForward(x), a, 1e-11 * n);

        // The inverse gets a random packing of its own, so an error that the forward transform
        // happened to undo could not hide.
        const std::vector<double> packed = RandomSignal(n, static_cast<unsigned>(n + 1));
        a = packed;
        ASSERT_TRUE(fft.RealDFT(n, -1, a.data()));
        ExpectNear(DirectInverse(packed), a, 1e-11 * n);
    }
}

TEST(FFT, InverseOfForwardScaledByTwoOverNGivesTheInputBack) {
    // A round trip needs no direct sum, whose cost grows with the square of n, so this length can
    // go well beyond those above.
    const int n = 1 << 15;
    TFFT<double> fft;
    fft.SetCount(n);
    const std::vector<double> x = RandomSignal(n, 7);
    std::vector<double> a = x;
    ASSERT_TRUE(fft.RealDFT(n, 1, a.data()));
    ASSERT_TRUE(fft.RealDFT(n, -1, a.data()));
    for (double &v : a)
        v *= 2.0 / n;
    ExpectNear(x, a, 1e-12);
}

TEST(FFT, CosineAndSineLandInTheirBinWithTheSineAdded) {
    TFFT<double> fft;
    fft.SetCount(16);
    std::vector<double> c(16), s(16);
    for (int j = 0; j < 16; ++j) {
        c[j] = std::cos(2 * Pi * 3 * j / 16);
        s[j] = std::sin(2 * Pi * 3 * j / 16);
    }
    ASSERT_TRUE(fft.RealDFT(16, 1, c.data()));
    ASSERT_TRUE(fft.RealDFT(16, 1, s.data()));
    for (int i = 0; i < 16; ++i) {
        // Bin 3 occupies slots 6 and 7. A unit cosine or sine sums to 16 / 2 = 8, and the sine
        // shows up as +8 because its sum is added rather than subtracted.
        EXPECT_NEAR(i == 6 ? 8.0 : 0.0, c[i], 1e-12) << i;
        EXPECT_NEAR(i == 7 ? 8.0 : 0.0, s[i], 1e-12) << i;
    }

    std::vector<double> pair = {3.0, 1.0};
    TFFT<double> two;
    two.SetCount(2);
    ASSERT_TRUE(two.RealDFT(2, 1, pair.data()));
    // The smallest length has just the two unpaired bins: the sum 3 + 1 = 4 and the difference 3 -
    // 1 = 2.
    EXPECT_EQ(4.0, pair[0]);
    EXPECT_EQ(2.0, pair[1]);

    std::vector<double> ones(8, 1.0);
    fft.SetCount(8);
    ASSERT_TRUE(fft.RealDFT(8, 1, ones.data()));
    ExpectNear({8, 0, 0, 0, 0, 0, 0, 0}, ones, 1e-15);
}

TEST(FFT, TablesOfALengthServeEveryShorterOne) {
    TFFT<double> fft;
    fft.SetCount(1024);
    // None of these lengths gets a SetCount of its own; the tables made for 1024 have to be read
    // correctly for a shorter turn.
    for (int n : {2, 4, 8, 32, 64, 512}) {
        SCOPED_TRACE(n);
        const std::vector<double> x = RandomSignal(n, static_cast<unsigned>(3 * n));
        std::vector<double> a = x;
        ASSERT_TRUE(fft.RealDFT(n, 1, a.data()));
        ExpectNear(DirectForward(x), a, 1e-11 * n);
    }
}

TEST(FFT, RefusesLengthsItHasNoTablesFor) {
    TFFT<double> fft;
    std::vector<double> a = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const std::vector<double> original = a;
    // Before SetCount there are no tables, so even the shortest length is refused.
    EXPECT_FALSE(fft.RealDFT(2, 1, a.data()));
    fft.SetCount(8);
    EXPECT_EQ(8, fft.GetCount());
    // With tables for 8, the refused lengths are those that are no power of two of at least 2, and
    // 16, which is longer than the tables.
    for (int n : {0, 1, 3, 6, 16, -4})
        EXPECT_FALSE(fft.RealDFT(n, 1, a.data())) << n;
    // 12 is not a power of two and leaves the object unable to transform even a length of 8.
    fft.SetCount(12);
    EXPECT_FALSE(fft.RealDFT(8, 1, a.data()));
    // A refused call must not touch the array, which is compared with its first contents after all
    // the attempts.
    EXPECT_EQ(original, a);
}

TEST(FFT, CopiesTransformOnTheirOwnTables) {
    TFFT<double> original;
    original.SetCount(64);
    TFFT<double> copy(original);
    // Giving the original shorter tables must not take those of length 64 away from the copy.
    original.SetCount(4);
    const std::vector<double> x = RandomSignal(64, 11);
    std::vector<double> a = x;
    ASSERT_TRUE(copy.RealDFT(64, 1, a.data()));
    ExpectNear(DirectForward(x), a, 1e-12 * 64);
}

// The tables of a length are built once per process: objects that take a new length at once on
// several threads all transform with complete tables, to the same bits.
TEST(FFT, ObjectsTakingANewLengthOnSeveralThreadsShareCompleteTables) {
    const int n = 1 << 14;
    const std::vector<double> x = RandomSignal(n, 17);
    // Each thread writes to its own entry of vectors sized beforehand, so the results need no
    // lock.
    std::vector<std::vector<double>> spectra(8, x);
    std::vector<std::vector<double>> roundTrips(8);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < spectra.size(); ++t)
        threads.emplace_back([&, t] {
            TFFT<double> fft;
            fft.SetCount(n);
            fft.RealDFT(n, 1, spectra[t].data());
            roundTrips[t] = spectra[t];
            fft.RealDFT(n, -1, roundTrips[t].data());
            for (double &v : roundTrips[t])
                v *= 2.0 / n;
        });
    // All threads must finish before their results are read and before the vectors they refer to
    // go away.
    for (std::thread &thread : threads)
        thread.join();
    for (size_t t = 0; t < spectra.size(); ++t) {
        SCOPED_TRACE(t);
        // Exact equality is asked for here: a thread that had used half-built tables would differ
        // in some value.
        EXPECT_EQ(spectra[0], spectra[t]);
        ExpectNear(x, roundTrips[t], 1e-12);
    }
}

TEST(FFT, TransformsAllocateNothing) {
    TFFT<double> fft;
    fft.SetCount(4096);
    std::vector<double> a = RandomSignal(4096, 5);
    // Tables and input are made before counting starts. The second call also covers a shorter
    // length running on the longer tables.
    DSPTest::CAllocationScope scope;
    fft.RealDFT(4096, 1, a.data());
    fft.RealDFT(1024, -1, a.data());
    EXPECT_EQ(0u, scope.GetCount());
}

} // namespace FFTTest
