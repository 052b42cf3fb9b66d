#pragma once

#include "Wexel/Core/Containers/Count.h"
#include "Wexel/Core/Containers/DynamicVector.h"

namespace Wexel::Audio::DSP::Algorithm {

// The real-to-complex FFT of the spectrum analysis, in place and unscaled, for power-of-two
// lengths. SetCount picks the tables for one length; transforms of that length or of any shorter
// power of two then only read them: they allocate nothing, and one object may serve several
// threads at once. The tables of each length are built once per process, by the first object that
// needs them, and shared by every object from then on: copies and later instances cost nothing.
//
// The forward transform of n reals a[j] packs R[k] = sum a[j] cos(2 pi j k / n) and
// I[k] = sum a[j] sin(2 pi j k / n) as a[0] = R[0], a[1] = R[n/2], a[2k] = R[k], a[2k+1] = I[k]
// for 0 < k < n/2. I[k] is the negated imaginary part of the transform with kernel e^(-2 pi i j k / n).
// The inverse takes that packing and gives a[k] = (R[0] + R[n/2] cos(pi k)) / 2 + sum over
// 0 < j < n/2 of R[j] cos(2 pi j k / n) + I[j] sin(2 pi j k / n): n/2 times the forward input.
template <class T> class TFFT : public virtual Containers::ICount, public virtual Containers::IConstCount {
public:
    // The longest transform length. A length that is not a power of two of at least 2 has no
    // tables, and no transform runs.
    int GetCount() const override { return m_size; }
    // Builds the length's tables when no object of the process has built them yet; thread-safe.
    void SetCount(int n) override;

    // Transforms a[0 .. n-1] in place, forward when direction >= 0. False, with a untouched, when n
    // is not a power of two between 2 and GetCount().
    bool RealDFT(int n, int direction, T *a) const;

private:
    // The tables of one length, never changed once built.
    struct CTables {
        // log2 of the complex transform, size / 2.
        int complexBits = 0;
        // The radix-4 stage whose butterflies are 4h apart reads 6h values at 6 (h - 1): for each
        // k < h the real and imaginary parts of v, v^2 and v^3, v = e^(-2 pi i k / 4h).
        Core::TDynamicVector<T> twiddles;
        // cos and sin of 2 pi k / size for k < size / 4, interleaved: the factors that turn a
        // complex transform of the even and odd samples into the real one.
        Core::TDynamicVector<T> realFactors;
        // Bit-reversed index of every position of the complex transform.
        Core::TDynamicVector<int> reversed;
    };
    // The process's tables for transforms of 2^sizeBits reals, 1 <= sizeBits <= 30.
    static const CTables &SharedTables(int sizeBits);
    template <bool Inverse> void ComplexTransform(T *z, int m, int bits) const;
    void BitReverse(T *z, int m, int bits) const;

    int m_size = 0;
    // The longest transform's tables; null without.
    const CTables *m_tables = nullptr;
};

extern template class TFFT<double>;

} // namespace Wexel::Audio::DSP::Algorithm
