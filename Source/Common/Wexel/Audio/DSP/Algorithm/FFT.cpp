#include "Wexel/Audio/DSP/Algorithm/FFT.h"

#include <cmath>
#include <memory>
#include <mutex>

namespace Wexel::Audio::DSP::Algorithm {

namespace {

constexpr double TwoPi = 6.283185307179586476925286766559;

// log2 of n when n is a power of two (1 included), else -1.
int Log2OfPowerOfTwo(int n) {
    if (n < 1 || (n & (n - 1)) != 0)
        return -1;
    int bits = 0;
    while ((1 << bits) < n)
        ++bits;
    return bits;
}

// The longest length a positive int holds: 2^30.
constexpr int kMaxSizeBits = 30;

template <class T, class Tables> std::unique_ptr<Tables> BuildTables(int sizeBits) {
    auto tables = std::make_unique<Tables>();
    const int size = 1 << sizeBits;
    const int complexBits = sizeBits - 1;
    tables->complexBits = complexBits;
    const int m = size / 2;

    const int largestQuarter = m / 4;
    tables->twiddles.SetSize(largestQuarter > 0 ? 6 * (2 * largestQuarter - 1) : 0, true);
    for (int h = 1; h <= largestQuarter; h *= 2) {
        T *stage = tables->twiddles.GetData() + 6 * (h - 1);
        for (int k = 0; k < h; ++k)
            for (int p = 1; p <= 3; ++p) {
                const double angle = -TwoPi * p * k / (4.0 * h);
                stage[6 * k + 2 * (p - 1)] = static_cast<T>(std::cos(angle));
                stage[6 * k + 2 * (p - 1) + 1] = static_cast<T>(std::sin(angle));
            }
    }

    const int quarter = size / 4;
    tables->realFactors.SetSize(2 * quarter, true);
    for (int k = 0; k < quarter; ++k) {
        const double angle = TwoPi * k / size;
        tables->realFactors[2 * k] = static_cast<T>(std::cos(angle));
        tables->realFactors[2 * k + 1] = static_cast<T>(std::sin(angle));
    }

    tables->reversed.SetSize(m, true);
    for (int i = 0; i < m; ++i) {
        int reversed = 0;
        for (int b = 0; b < complexBits; ++b)
            if (i & (1 << b))
                reversed |= 1 << (complexBits - 1 - b);
        tables->reversed[i] = reversed;
    }
    return tables;
}

} // namespace

template <class T> void TFFT<T>::SetCount(int n) {
    if (n == m_size)
        return;
    m_size = n;
    const int sizeBits = Log2OfPowerOfTwo(n);
    m_tables = sizeBits >= 1 ? &SharedTables(sizeBits) : nullptr;
}

template <class T> const typename TFFT<T>::CTables &TFFT<T>::SharedTables(int sizeBits) {
    static std::once_flag built[kMaxSizeBits + 1];
    static std::unique_ptr<CTables> tables[kMaxSizeBits + 1];
    std::call_once(built[sizeBits], [sizeBits] { tables[sizeBits] = BuildTables<T, CTables>(sizeBits); });
    return *tables[sizeBits];
}

// A shorter transform reads the top bits of the longest one's reversed indexes.
template <class T> void TFFT<T>::BitReverse(T *z, int m, int bits) const {
    const int shift = m_tables->complexBits - bits;
    const int *reversed = m_tables->reversed.GetData();
    for (int i = 0; i < m; ++i) {
        const int j = reversed[i] >> shift;
        if (i < j) {
            const T re = z[2 * i];
            const T im = z[2 * i + 1];
            z[2 * i] = z[2 * j];
            z[2 * i + 1] = z[2 * j + 1];
            z[2 * j] = re;
            z[2 * j + 1] = im;
        }
    }
}

// Decimation in time over bit-reversed input: one radix-2 stage when log2 m is odd, then radix-4
// stages, each doing the work of two radix-2 stages. The inverse uses the conjugate twiddles.
template <class T> template <bool Inverse> void TFFT<T>::ComplexTransform(T *z, int m, int bits) const {
    BitReverse(z, m, bits);
    int h = 1;
    if (bits & 1) {
        for (int s = 0; s < 2 * m; s += 4) {
            const T ar = z[s];
            const T ai = z[s + 1];
            const T br = z[s + 2];
            const T bi = z[s + 3];
            z[s] = ar + br;
            z[s + 1] = ai + bi;
            z[s + 2] = ar - br;
            z[s + 3] = ai - bi;
        }
        h = 2;
    }
    const T sign = Inverse ? T(-1) : T(1);
    for (; 4 * h <= m; h *= 4) {
        const T *stage = m_tables->twiddles.GetData() + 6 * (h - 1);
        for (int start = 0; start < m; start += 4 * h) {
            T *x0 = z + 2 * start;
            T *x1 = x0 + 2 * h;
            T *x2 = x1 + 2 * h;
            T *x3 = x2 + 2 * h;
            for (int k = 0; k < h; ++k) {
                const T *v = stage + 6 * k;
                const T v1r = v[0], v1i = sign * v[1];
                const T v2r = v[2], v2i = sign * v[3];
                const T v3r = v[4], v3i = sign * v[5];
                const T a0r = x0[2 * k], a0i = x0[2 * k + 1];
                const T a1r = x1[2 * k] * v2r - x1[2 * k + 1] * v2i;
                const T a1i = x1[2 * k] * v2i + x1[2 * k + 1] * v2r;
                const T a2r = x2[2 * k] * v1r - x2[2 * k + 1] * v1i;
                const T a2i = x2[2 * k] * v1i + x2[2 * k + 1] * v1r;
                const T a3r = x3[2 * k] * v3r - x3[2 * k + 1] * v3i;
                const T a3i = x3[2 * k] * v3i + x3[2 * k + 1] * v3r;
                const T pr = a0r + a1r, pi = a0i + a1i;
                const T qr = a0r - a1r, qi = a0i - a1i;
                const T rr = a2r + a3r, ri = a2i + a3i;
                // s = a2 - a3 turned by a quarter: -i s forward, +i s inverse.
                const T sr = sign * (a2i - a3i), si = sign * (a3r - a2r);
                x0[2 * k] = pr + rr;
                x0[2 * k + 1] = pi + ri;
                x2[2 * k] = pr - rr;
                x2[2 * k + 1] = pi - ri;
                x1[2 * k] = qr + sr;
                x1[2 * k + 1] = qi + si;
                x3[2 * k] = qr - sr;
                x3[2 * k + 1] = qi - si;
            }
        }
    }
}

// The n reals are transformed as n/2 complex values z[j] = a[2j] + i a[2j+1]; the spectra of the
// even and odd samples, E[k] = (Z[k] + conj Z[m-k]) / 2 and O[k] = (Z[k] - conj Z[m-k]) / 2i, give
// X[k] = E[k] + W^k O[k] and conj X[m-k] = E[k] - W^k O[k], W = e^(-2 pi i / n). The inverse
// rebuilds Z from X the other way round. Pair k = m/2 maps onto itself unchanged.
template <class T> bool TFFT<T>::RealDFT(int n, int direction, T *a) const {
    const int bits = Log2OfPowerOfTwo(n);
    if (bits < 1 || n > m_size || !m_tables)
        return false;
    const int m = n / 2;
    const int stride = 2 * (m_size / n);
    const T *factors = m_tables->realFactors.GetData();
    const T half = T(0.5);
    if (direction >= 0) {
        ComplexTransform<false>(a, m, bits - 1);
        for (int k = 1, j = m - 1; k < j; ++k, --j) {
            const T c = factors[k * stride];
            const T s = factors[k * stride + 1];
            T *zk = a + 2 * k;
            T *zj = a + 2 * j;
            const T er = (zk[0] + zj[0]) * half, ei = (zk[1] - zj[1]) * half;
            const T ore = (zk[1] + zj[1]) * half, oim = (zj[0] - zk[0]) * half;
            const T tr = c * ore + s * oim, ti = c * oim - s * ore;
            zk[0] = er + tr;
            zk[1] = -(ei + ti);
            zj[0] = er - tr;
            zj[1] = ei - ti;
        }
        const T r0 = a[0];
        a[0] = r0 + a[1];
        a[1] = r0 - a[1];
        return true;
    }
    const T r0 = a[0];
    a[0] = (r0 + a[1]) * half;
    a[1] = (r0 - a[1]) * half;
    for (int k = 1, j = m - 1; k < j; ++k, --j) {
        const T c = factors[k * stride];
        const T s = factors[k * stride + 1];
        T *zk = a + 2 * k;
        T *zj = a + 2 * j;
        const T er = (zk[0] + zj[0]) * half, ei = (zj[1] - zk[1]) * half;
        const T dr = zk[0] - zj[0], di = -(zk[1] + zj[1]);
        const T ore = (dr * c - di * s) * half, oim = (dr * s + di * c) * half;
        zk[0] = er - oim;
        zk[1] = ei + ore;
        zj[0] = er + oim;
        zj[1] = ore - ei;
    }
    ComplexTransform<true>(a, m, bits - 1);
    return true;
}

template class TFFT<double>;

} // namespace Wexel::Audio::DSP::Algorithm
