#pragma once

#include "Wexel/Audio/DSP/FilterPropertiesVariations.h"

namespace Wexel::Audio::DSP::Algorithm {

// One order of the per-sample increments that follow a block's parameter changes, read from their
// polynomial coefficients (vector j holds each value's coefficient of s^(j+1), s the sample offset):
// at order m each value is the m-th backward difference of its polynomial p at s = 0, the sum over
// i = 0..m of (-1)^i C(m, i) p(-i). Ramp elements set up with these and advanced from the highest
// order down (each order by the one above it, already advanced) take the polynomial's value at
// every sample: the quadratic a s + b s^2 starts with increments a - b and 2 b. Nothing is copied
// or allocated.
class CPolynomialDifference : public Containers::IConstValueVector<double> {
public:
    // Powers beyond this are ignored.
    static constexpr int kMaxOrder = 8;

    // Order m of the coefficients' first `orders` vectors (1 <= m <= orders <= kMaxOrder).
    CPolynomialDifference(const CConstVariations &coefficients, int orders, int order)
        : m_coefficients(coefficients), m_orders(orders), m_order(order) {
        double binomial = 1.0;
        for (int i = 0; i <= order; ++i) {
            // (-1)^i C(m, i) (-i)^p for p = 1..orders.
            double term = i % 2 ? -binomial : binomial;
            for (int p = 1; p <= orders; ++p) {
                term *= -i;
                m_weights[p - 1] += term;
            }
            binomial = binomial * (order - i) / (i + 1);
        }
    }

    int GetCount() const override { return m_coefficients.GetAt(m_order - 1).GetCount(); }
    double GetValue(int index) const override {
        double sum = 0.0;
        for (int j = 0; j < m_orders; ++j) {
            const Containers::IConstValueVector<double> &vector = m_coefficients.GetAt(j);
            if (m_weights[j] != 0.0 && index < vector.GetCount())
                sum += m_weights[j] * vector.GetValue(index);
        }
        return sum;
    }

private:
    const CConstVariations &m_coefficients;
    int m_orders;
    int m_order;
    // The weight of vector j at this order.
    double m_weights[kMaxOrder] = {};
};

} // namespace Wexel::Audio::DSP::Algorithm
