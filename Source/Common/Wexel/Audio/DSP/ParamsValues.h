#pragma once

#include "Wexel/Core/Containers/DynamicVector.h"
#include "Wexel/Core/Containers/ValueVector.h"

#include <cstdint>

namespace Wexel::Audio::DSP {

// A vector of parameter values whose count is fixed at construction: the output values of
// filters and the values of legacy presets. Reads outside the count give 0.0, writes there do
// nothing.
class CParamsValues : public Containers::IValueVector<double> {
public:
    // All values 0.0 without an array.
    explicit CParamsValues(int32_t count = 0, const double *values = nullptr);
    CParamsValues(const CParamsValues &other);
    explicit CParamsValues(const Containers::IConstValueVector<double> &source);
    CParamsValues &operator=(const CParamsValues &other) = delete;

    int GetCount() const override { return m_values.GetCount(); }
    double GetValue(int index) const override;
    void SetValue(int index, double value) override;

    // Equal counts and no value below or above its counterpart (NaN on either side counts as equal).
    bool IsEqual(const Containers::IConstValueVector<double> &other) const;
    // Copies the values of a vector of the same count; nothing otherwise.
    void Assign(const Containers::IConstValueVector<double> &other);
    // Each value v becomes (v - other's value) / n, or 0 when n is 0; only for equal, positive counts.
    void MakeIncrements(const Containers::IConstValueVector<double> &other, int32_t n);

private:
    Core::TDynamicVector<double, Core::CStepGrowthStrategy, Core::TMemoryCopier> m_values;
};

} // namespace Wexel::Audio::DSP
