/*
 * Holds a fixed number of doubles and lets other value vectors be copied in, compared or turned
 * into increments. The two filling constructors size the storage first and then write each
 * element; a count of zero or less leaves the vector empty. Operations on two vectors compare the
 * counts first and change nothing, or report inequality, when they differ.
 */
#include "Wexel/Audio/DSP/ParamsValues.h"

namespace Wexel::Audio::DSP {

CParamsValues::CParamsValues(int32_t count, const double *values) {
    if (count <= 0)
        return;
    m_values.SetSize(count, false);
    for (int32_t i = 0; i < count; ++i)
        m_values[i] = values ? values[i] : 0.0;
}

CParamsValues::CParamsValues(const CParamsValues &other) : CParamsValues(other.GetCount(), other.m_values.GetData()) {}

CParamsValues::CParamsValues(const Containers::IConstValueVector<double> &source) {
    const int count = source.GetCount();
    if (count <= 0)
        return;
    m_values.SetSize(count, false);
    for (int i = 0; i < count; ++i)
        m_values[i] = source.GetValue(i);
}

double CParamsValues::GetValue(int index) const {
    return index >= 0 && index < m_values.GetCount() ? m_values[index] : 0.0;
}

void CParamsValues::SetValue(int index, double value) {
    if (index >= 0 && index < m_values.GetCount())
        m_values[index] = value;
}

bool CParamsValues::IsEqual(const Containers::IConstValueVector<double> &other) const {
    if (other.GetCount() != GetCount())
        return false;
    for (int i = 0; i < GetCount(); ++i) {
        const double value = other.GetValue(i);
        if (m_values[i] < value || m_values[i] > value)
            return false;
    }
    return true;
}

void CParamsValues::Assign(const Containers::IConstValueVector<double> &other) {
    if (other.GetCount() != GetCount() || &other == this)
        return;
    for (int i = 0; i < GetCount(); ++i)
        m_values[i] = other.GetValue(i);
}

void CParamsValues::MakeIncrements(const Containers::IConstValueVector<double> &other, int32_t n) {
    const int count = GetCount();
    if (other.GetCount() != count || count <= 0)
        return;
    // With n = 4, a value of 3.0 against 1.0 becomes (3.0 - 1.0) * 0.25 = 0.5, so four such steps
    // lead from the other's value back to 3.0.
    const double rate = n != 0 ? 1.0 / n : 0.0;
    for (int i = 0; i < count; ++i)
        m_values[i] = n != 0 ? (m_values[i] - other.GetValue(i)) * rate : 0.0;
}

} // namespace Wexel::Audio::DSP
