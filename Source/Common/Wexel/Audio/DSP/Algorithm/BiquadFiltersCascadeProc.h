#pragma once

#include "Wexel/Audio/DSP/Algorithm/BiquadSection.h"
#include "Wexel/Core/Containers/DynamicVector.h"

#include <cmath>

namespace Wexel::Audio::DSP::Algorithm {

// The coefficients of a cascade of second-order sections with an optional first-order stage, and
// the fractional weights that let its order glide continuously: a slope s (in orders, any real
// from 0 up) runs ceil(s) / 2 sections and, for odd ceil(s), the first-order stage; the last order
// unit is blended with the dry signal by its fraction. The Butterworth filters design it, the
// distortion core's phase-shift network fills it with allpass sections.
template <class T> class BiquadFiltersCascadeProc {
public:
    explicit BiquadFiltersCascadeProc(int order = 0) {
        Reserve(order);
        SetOrder(static_cast<T>(order));
    }
    virtual ~BiquadFiltersCascadeProc() = default;

    // The order set-up of a slope s: ceil(s) / 2 sections (their coefficients are left to the
    // design), the odd flag, the angle step pi / s and the weights. With N = ceil(s) and d the
    // fraction of the last order unit (1 when s is integral), an even N blends the last section
    // at weight d and runs the first-order stage at weight N - s; an odd N runs the first-order
    // stage at weight d. Allocates only beyond the reserved order.
    void SetOrder(T s) {
        if (!(s > 0))
            s = 0;
        const int order = static_cast<int>(std::ceil(s));
        const int count = order / 2;
        if (count > m_sections.GetCount())
            m_sections.SetSize(count, false);
        m_sectionsCount = count;
        m_order = order;
        m_odd = (order & 1) != 0;
        m_angleStep = s > 0 ? static_cast<T>(3.141592653589793) / s : 0;
        const T fraction = 1 - (order - s);
        if (m_odd) {
            m_lastSectionWeight = 0;
            m_firstOrderWeight = fraction;
        } else {
            m_lastSectionWeight = fraction;
            m_firstOrderWeight = order - s;
        }
    }

    // Room for the sections of every order up to maxOrder, so that later set-ups allocate nothing.
    void Reserve(int maxOrder) {
        if (maxOrder / 2 > m_sections.GetCount())
            m_sections.SetSize(maxOrder / 2, false);
    }

    // ceil of the last slope.
    int GetOrder() const { return m_order; }
    int GetSectionsCount() const { return m_sectionsCount; }
    BiquadCoefficients<T> &GetSection(int index) { return m_sections[index]; }
    const BiquadCoefficients<T> &GetSection(int index) const { return m_sections[index]; }
    FirstOrderCoefficients<T> &GetFirstOrder() { return m_firstOrder; }
    const FirstOrderCoefficients<T> &GetFirstOrder() const { return m_firstOrder; }
    // The order is odd: the first-order stage is part of the design at full weight.
    bool IsOdd() const { return m_odd; }
    // 0: the last section runs unblended (or there is none).
    T GetLastSectionWeight() const { return m_lastSectionWeight; }
    // 0: the first-order stage does not run.
    T GetFirstOrderWeight() const { return m_firstOrderWeight; }
    // pi / s: section k of a Butterworth-like design takes its pole angle from (k + 0.5) times it.
    T GetAngleStep() const { return m_angleStep; }
    // The first-order stage runs and so needs coefficients: odd orders, and even ones on their way
    // to or from an odd order.
    bool UsesFirstOrderStage() const { return m_odd || m_firstOrderWeight != 0; }

    // One sample of one channel through the cascade; states holds at least GetSectionsCount()
    // section states.
    T Process(T x, BiquadState<T> *states, FirstOrderState<T> &firstOrderState) const {
        const BiquadCoefficients<T> *sections = m_sections.GetData();
        const int count = m_sectionsCount;
        const T wl = m_lastSectionWeight;
        const int full = wl != 0 ? count - 1 : count;
        for (int j = 0; j < full; ++j)
            x = RunBiquad(sections[j], states[j], x);
        if (wl != 0 && count > 0)
            x = RunBiquad(sections[count - 1], states[count - 1], wl * x) + (1 - wl) * x;
        const T wf = m_firstOrderWeight;
        if (wf != 0)
            x = RunFirstOrder(m_firstOrder, firstOrderState, wf * x) + (1 - wf) * x;
        return x;
    }

private:
    // At least m_sectionsCount records; those above it keep room for higher orders.
    Core::TDynamicVector<BiquadCoefficients<T>, Core::CStepGrowthStrategy, Core::TMemoryCopier> m_sections;
    int m_sectionsCount = 0;
    FirstOrderCoefficients<T> m_firstOrder;
    int m_order = 0;
    bool m_odd = false;
    T m_lastSectionWeight = 0;
    T m_firstOrderWeight = 0;
    T m_angleStep = 0;
};

} // namespace Wexel::Audio::DSP::Algorithm
