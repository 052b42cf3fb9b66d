#pragma once

#include "Wexel/Audio/DSP/Algorithm/Denormal.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define WEXEL_DOUBLE_PAIR_SSE2 1
#else
#include <cstdint>
#include <cstring>
#endif

namespace Wexel::Audio::DSP::Algorithm {

// Two doubles worked on as one value, so that two channels of a recursion run side by side in one
// SSE2 register. Every operation is the IEEE operation on each lane and the compiler contracts
// none of them (x86-64 without -mfma has no fused multiply-add), so a lane computes exactly what
// the scalar code computes from the same expression; the section templates (RunBiquad,
// RunFirstOrder) run on it unchanged. Equal gives a mask, a pair whose lanes have every bit set or
// none, for the bitwise operations.
class DoublePair {
public:
    DoublePair() = default;
    // Both lanes x.
    DoublePair(double x) : m_value(Broadcast(x)) {}
    DoublePair(double low, double high) : m_value(Make(low, high)) {}

    double Low() const;
    double High() const;

    friend DoublePair operator+(DoublePair a, DoublePair b);
    friend DoublePair operator-(DoublePair a, DoublePair b);
    friend DoublePair operator*(DoublePair a, DoublePair b);

    // The masks of a == b and a < b lane by lane (false where either is NaN).
    friend DoublePair Equal(DoublePair a, DoublePair b);
    friend DoublePair Less(DoublePair a, DoublePair b);
    friend DoublePair And(DoublePair a, DoublePair b);
    // ~mask & b.
    friend DoublePair AndNot(DoublePair mask, DoublePair b);
    friend DoublePair Or(DoublePair a, DoublePair b);
    // mask ? a : b lane by lane.
    friend DoublePair Select(DoublePair mask, DoublePair a, DoublePair b) { return Or(And(mask, a), AndNot(mask, b)); }
    // a > b ? a : b lane by lane, as the scalar expression gives it (b where either is NaN).
    friend DoublePair MaxOf(DoublePair a, DoublePair b);
    // Some lane of a mask is set.
    friend bool AnyLane(DoublePair mask);

#if WEXEL_DOUBLE_PAIR_SSE2
private:
    static __m128d Broadcast(double x) {
        return _mm_set1_pd(x);
    }
    static __m128d Make(double low, double high) {
        return _mm_set_pd(high, low);
    }
    explicit DoublePair(__m128d value) : m_value(value) {}

    __m128d m_value;
};

inline double DoublePair::Low() const {
    return _mm_cvtsd_f64(m_value);
}
inline double DoublePair::High() const {
    return _mm_cvtsd_f64(_mm_unpackhi_pd(m_value, m_value));
}
inline DoublePair operator+(DoublePair a, DoublePair b) {
    return DoublePair(_mm_add_pd(a.m_value, b.m_value));
}
inline DoublePair operator-(DoublePair a, DoublePair b) {
    return DoublePair(_mm_sub_pd(a.m_value, b.m_value));
}
inline DoublePair operator*(DoublePair a, DoublePair b) {
    return DoublePair(_mm_mul_pd(a.m_value, b.m_value));
}
inline DoublePair Equal(DoublePair a, DoublePair b) {
    return DoublePair(_mm_cmpeq_pd(a.m_value, b.m_value));
}
inline DoublePair Less(DoublePair a, DoublePair b) {
    return DoublePair(_mm_cmplt_pd(a.m_value, b.m_value));
}
inline DoublePair And(DoublePair a, DoublePair b) {
    return DoublePair(_mm_and_pd(a.m_value, b.m_value));
}
inline DoublePair Or(DoublePair a, DoublePair b) {
    return DoublePair(_mm_or_pd(a.m_value, b.m_value));
}
inline DoublePair MaxOf(DoublePair a, DoublePair b) {
    return DoublePair(_mm_max_pd(a.m_value, b.m_value));
}
inline DoublePair AndNot(DoublePair mask, DoublePair b) {
    return DoublePair(_mm_andnot_pd(mask.m_value, b.m_value));
}
inline bool AnyLane(DoublePair mask) {
    return _mm_movemask_pd(mask.m_value) != 0;
}
#else
private:
    struct SLanes {
        double lane[2];
    };
    static SLanes Broadcast(double x) {
        return {{x, x}};
    }
    static SLanes Make(double low, double high) {
        return {{low, high}};
    }
    static uint64_t Bits(double x) {
        uint64_t bits;
        std::memcpy(&bits, &x, sizeof bits);
        return bits;
    }
    static double FromBits(uint64_t bits) {
        double x;
        std::memcpy(&x, &bits, sizeof x);
        return x;
    }
    static double Mask(bool set) {
        return FromBits(set ? ~uint64_t(0) : 0);
    }
    template <class Operation> static DoublePair Lanes(DoublePair a, DoublePair b, Operation operation) {
        return DoublePair(operation(a.m_value.lane[0], b.m_value.lane[0]),
                          operation(a.m_value.lane[1], b.m_value.lane[1]));
    }

    SLanes m_value;
};

inline double DoublePair::Low() const {
    return m_value.lane[0];
}
inline double DoublePair::High() const {
    return m_value.lane[1];
}
inline DoublePair operator+(DoublePair a, DoublePair b) {
    return DoublePair::Lanes(a, b, [](double x, double y) { return x + y; });
}
inline DoublePair operator-(DoublePair a, DoublePair b) {
    return DoublePair::Lanes(a, b, [](double x, double y) { return x - y; });
}
inline DoublePair operator*(DoublePair a, DoublePair b) {
    return DoublePair::Lanes(a, b, [](double x, double y) { return x * y; });
}
inline DoublePair Equal(DoublePair a, DoublePair b) {
    return DoublePair::Lanes(a, b, [](double x, double y) { return DoublePair::Mask(x == y); });
}
inline DoublePair Less(DoublePair a, DoublePair b) {
    return DoublePair::Lanes(a, b, [](double x, double y) { return DoublePair::Mask(x < y); });
}
inline DoublePair And(DoublePair a, DoublePair b) {
    return DoublePair::Lanes(
        a, b, [](double x, double y) { return DoublePair::FromBits(DoublePair::Bits(x) & DoublePair::Bits(y)); });
}
inline DoublePair Or(DoublePair a, DoublePair b) {
    return DoublePair::Lanes(
        a, b, [](double x, double y) { return DoublePair::FromBits(DoublePair::Bits(x) | DoublePair::Bits(y)); });
}
inline DoublePair MaxOf(DoublePair a, DoublePair b) {
    return DoublePair::Lanes(a, b, [](double x, double y) { return x > y ? x : y; });
}
inline DoublePair AndNot(DoublePair mask, DoublePair b) {
    return DoublePair::Lanes(
        mask, b, [](double x, double y) { return DoublePair::FromBits(~DoublePair::Bits(x) & DoublePair::Bits(y)); });
}
inline bool AnyLane(DoublePair mask) {
    return (DoublePair::Bits(mask.Low()) | DoublePair::Bits(mask.High())) != 0;
}
#endif

// FlushDenormal on each lane: a lane whose ten upper exponent bits are all zero becomes +0.0. The
// mask is 2^1023, whose bits are exactly those ten; the masked value is +0.0 or a normal number,
// so comparing it with 0 as a double tests the bits. As in the scalar flush, the rare case is a
// branch, which the processor predicts, so that the flush adds nothing to a recursion's latency.
inline DoublePair FlushDenormal(DoublePair value) {
    const DoublePair tiny = Equal(And(value, DoublePair(0x1p1023)), DoublePair(0.0));
    if (AnyLane(tiny))
        return AndNot(tiny, value);
    return value;
}

} // namespace Wexel::Audio::DSP::Algorithm
