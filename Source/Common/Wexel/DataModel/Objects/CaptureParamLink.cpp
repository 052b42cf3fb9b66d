#include "Wexel/DataModel/Objects/CaptureParamLink.h"

#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/Math/Functions/Function.h"
#include "Wexel/Math/Functions/FunctionsLibrary.h"
#include "Wexel/Math/Functions/MappingFunctions.h"
#include "Wexel/Math/Functions/NamedFunction.h"

namespace Wexel::DataModel::Objects {

namespace {

// A NaN on either side is no difference.
bool LinkedValueDiffers(double a, double b) {
    return a < b || a > b;
}

} // namespace

CCaptureParamLink::CCaptureParamLink(IConstCaptureParam *source, ICaptureParam *target)
    : TCaptureObjectLink(source, target), m_law(Math::GetSharedIdentityFunction(), 0),
      m_targetInfoCommand(this, &CCaptureParamLink::OnTargetInfoChanged) {
    OnTargetAttached();
}

CCaptureParamLink::~CCaptureParamLink() {
    OnTargetDetaching();
}

void CCaptureParamLink::SetLaw(int law) {
    const Math::IFunction *forward = nullptr;
    const Math::IFunction *inverse = nullptr;
    Math::GetMappingFunctions(law, forward, inverse);
    SetLawFunction(forward, false);
}

void CCaptureParamLink::SetLawFunction(const Math::IFunction *function, bool owned) {
    m_law.Set(function ? function : Math::GetSharedIdentityFunction(), function && owned ? 1 : 0);
    if (!IsTriggerOnModify())
        Update();
}

void CCaptureParamLink::SetNormalized(bool normalized) {
    if (normalized == m_normalized)
        return;
    m_normalized = normalized;
    if (!IsTriggerOnModify())
        Update();
}

void CCaptureParamLink::SetDiff(bool diff) {
    if (diff == m_diff)
        return;
    m_diff = diff;
    if (!diff && !IsTriggerOnModify())
        Update();
}

void CCaptureParamLink::SetReverse(bool reverse) {
    if (reverse == m_reverse)
        return;
    m_reverse = reverse;
    if (!IsTriggerOnModify())
        Update();
    m_reverseChanged.Notify();
}

double CCaptureParamLink::Map(double x) const {
    const IConstParamInfo &target = m_target->GetInfo();
    if (m_normalized) {
        const IConstParamInfo &source = m_source->GetInfo();
        double y = m_law->Compute(Math::NormalizeInRange(x, source.GetMin(), source.GetMax()));
        if (m_reverse)
            y = 1.0 - y;
        return target.GetMin() + y * (target.GetMax() - target.GetMin());
    }
    const double y = m_law->Compute(x);
    return m_reverse ? (target.GetMax() - y) + target.GetMin() : y;
}

void CCaptureParamLink::Update() {
    if (!m_source)
        return;
    const double value = m_source->GetValue();
    if ((!IsTriggerOnModify() || LinkedValueDiffers(value, m_lastSourceValue)) && m_target) {
        if (m_diff)
            m_target->SetValue(m_target->GetValue() + Map(value) - Map(m_lastSourceValue));
        else
            m_target->SetValue(Map(value));
    }
    m_lastSourceValue = value;
}

void CCaptureParamLink::OnEnabled() {
    if (m_source)
        m_lastSourceValue = m_source->GetValue();
}

void CCaptureParamLink::OnTargetDetaching() {
    if (m_target)
        m_target->GetInfo().GetInfoChangedEvent().RemoveListener(m_targetInfoCommand);
}

void CCaptureParamLink::OnTargetAttached() {
    if (m_target)
        m_target->GetInfo().GetInfoChangedEvent().AddListener(m_targetInfoCommand);
}

void CCaptureParamLink::OnTargetInfoChanged() {
    if (!IsTriggerOnModify())
        OnSourceValueChanged();
}

} // namespace Wexel::DataModel::Objects
