/*
 * Reads a parameter's value out of a constant; SetConstant puts an owned zero in place of null, so
 * GetValue can read without a check.
 */
#include "Wexel/DataModel/Objects/ConstantToCaptureParamAdapter.h"

#include "Wexel/Math/Functions/Constant.h"

namespace Wexel::DataModel::Objects {

CConstantToCaptureParamAdapter::CConstantToCaptureParamAdapter(const Math::IConstant *constant, bool owned)
    : m_info(2, 0, 0, 0, "", "", "") {
    SetConstant(constant, owned);
}

// The event providers are left out on purpose of the copied members: the copy starts with its own,
// and listeners of the original are not attached to it.
CConstantToCaptureParamAdapter::CConstantToCaptureParamAdapter(const CConstantToCaptureParamAdapter &other)
    : Core::IValueChangedEventProvider(), Core::TIConstValue<double>(), Core::IConstCapture(),
      TIConstCaptureValue<double>(), IConstCaptureParam(), m_info(other.m_info), m_constant(other.m_constant) {}

double CConstantToCaptureParamAdapter::GetValue() const {
    return m_constant->GetValue();
}

void CConstantToCaptureParamAdapter::SetConstant(const Math::IConstant *constant, bool owned) {
    if (constant)
        m_constant.Set(constant, owned ? 1 : 0);
    else
        m_constant.Set(new Math::CConstant(0.0), 1);
}

} // namespace Wexel::DataModel::Objects
