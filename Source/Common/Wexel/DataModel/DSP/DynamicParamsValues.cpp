/*
 * Copies parameter values into one contiguous array, either whole from the same type or value by
 * value through the vector interface.
 */
#include "Wexel/DataModel/DSP/DynamicParamsValues.h"

namespace Wexel::Audio::DSP {

CDynamicParamsValues::CDynamicParamsValues(int count, const double *values) : m_values(count, values) {}

CDynamicParamsValues::CDynamicParamsValues(const CDynamicParamsValues &other)
    : Containers::IConstCount(), Containers::IConstValueVector<double>(), Containers::IValueVector<double>(),
      m_values(other.m_values) {}

CDynamicParamsValues::CDynamicParamsValues(const Containers::IConstValueVector<double> &source) {
    *this = source;
}

CDynamicParamsValues &CDynamicParamsValues::operator=(const CDynamicParamsValues &other) {
    if (this != &other)
        m_values = other.m_values;
    return *this;
}

CDynamicParamsValues &CDynamicParamsValues::operator=(const Containers::IConstValueVector<double> &source) {
    // Catches the object being passed to itself through its interface.
    if (&source == this)
        return *this;
    const int count = source.GetCount();
    m_values.SetSize(count, false);
    // The pointer is fetched after resizing, because growing may move the storage.
    double *values = m_values.GetData();
    for (int i = 0; i < count; ++i)
        values[i] = source.GetValue(i);
    return *this;
}

} // namespace Wexel::Audio::DSP
