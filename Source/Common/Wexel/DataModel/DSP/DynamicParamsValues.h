#pragma once

#include "Wexel/Core/Containers/DynamicVector.h"
#include "Wexel/Core/Containers/ValueVector.h"

namespace Wexel::Audio::DSP {

// A growable vector of parameter values, used wherever the number of values is known only once a
// filter is set up: value sets, output values and per-block change vectors. The values are one
// contiguous array; indexes are not tested.
class CDynamicParamsValues : public Containers::IValueVector<double> {
public:
    using CValues = Core::TDynamicVector<double, Core::CStepGrowthStrategy, Core::TMemoryCopier>;

    // Without an array the values are undefined until set.
    explicit CDynamicParamsValues(int count = 0, const double *values = nullptr);
    CDynamicParamsValues(const CDynamicParamsValues &other);
    explicit CDynamicParamsValues(const Containers::IConstValueVector<double> &source);
    // Takes the other's count, letting the storage shrink, and copies every value.
    CDynamicParamsValues &operator=(const CDynamicParamsValues &other);
    // Takes the source's count without letting the storage shrink, value by value.
    CDynamicParamsValues &operator=(const Containers::IConstValueVector<double> &source);

    void SetValue(int index, double value) override { m_values[index] = value; }
    double GetValue(int index) const override { return m_values[index]; }
    int GetCount() const override { return m_values.GetCount(); }

    // Resizing keeps the values below the new count; values added by growing are undefined.
    CValues &GetValues() { return m_values; }
    const CValues &GetValues() const { return m_values; }
    double *GetData() { return m_values.GetData(); }
    const double *GetData() const { return m_values.GetData(); }

private:
    CValues m_values;
};

} // namespace Wexel::Audio::DSP
