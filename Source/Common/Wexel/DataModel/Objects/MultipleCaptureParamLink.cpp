/*
 * Turns a group of parameter values into one number and writes it to the target parameters. Update
 * is the path for this: it checks the changed source with Accept, lets Compute combine the
 * sources, then fits the number to each target. The setters defined here store a setting and may
 * then ask for a refresh with no changed source, in which case the trigger bounds select targets
 * instead of filtering the source.
 */
#include "Wexel/DataModel/Objects/MultipleCaptureParamLink.h"

#include "Wexel/Core/Containers/Iterator.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/Math/Functions/Function.h"
#include "Wexel/Math/Functions/FunctionsLibrary.h"
#include "Wexel/Math/Functions/MappingFunctions.h"
#include "Wexel/Math/Functions/NamedFunction.h"

#include <algorithm>
#include <vector>

namespace Wexel::DataModel::Objects {

namespace {

// Lets the iterator read the source objects in place as constant values, so Compute needs no
// copies outside normalised mode.
struct SourceValueSelector {
    template <class E> const Core::TIConstValue<double> &operator()(const E &entry) const {
        return *entry->GetSource();
    }
};

double Normalize(const IConstCaptureParam &param) {
    const IConstParamInfo &info = param.GetInfo();
    return Math::NormalizeInRange(param.GetValue(), info.GetMin(), info.GetMax());
}

} // namespace

CMultipleCaptureParamLink::CMultipleCaptureParamLink()
    : m_law(Math::GetSharedIdentityFunction(), 0), m_mux(&MuxFunctions::Max) {}

CMultipleCaptureParamLink::~CMultipleCaptureParamLink() = default;

void CMultipleCaptureParamLink::SetLaw(int law) {
    const Math::IFunction *forward = nullptr;
    const Math::IFunction *inverse = nullptr;
    Math::GetMappingFunctions(law, forward, inverse);
    // Flag 0 means the link does not own the function. The inverse is fetched only because the
    // call fills in both.
    m_law.Set(forward, 0);
    if (IsEnabled() && !IsTriggerOnModify())
        RunUpdate(nullptr);
}

void CMultipleCaptureParamLink::SetLawFunction(const Math::IFunction *function, bool owned) {
    // Owned only when a function was given: the shared identity that stands in for null must not
    // be released by this link.
    m_law.Set(function ? function : Math::GetSharedIdentityFunction(), function && owned ? 1 : 0);
    if (!IsTriggerOnModify())
        RunUpdate(nullptr);
}

void CMultipleCaptureParamLink::SetMuxFunction(MuxFunction function) {
    m_mux = function;
    if (IsEnabled() && !IsTriggerOnModify())
        RunUpdate(nullptr);
}

void CMultipleCaptureParamLink::SetNormalized(bool normalized) {
    if (normalized == m_normalized)
        return;
    m_normalized = normalized;
    if (IsEnabled() && !IsTriggerOnModify())
        RunUpdate(nullptr);
}

void CMultipleCaptureParamLink::SetReverse(bool reverse) {
    if (reverse == m_reverse)
        return;
    m_reverse = reverse;
    if (IsEnabled() && !IsTriggerOnModify())
        RunUpdate(nullptr);
    // Listeners are told last, after any refresh, and not at all when the flag already had this
    // value.
    m_reverseChanged.Notify();
}

bool CMultipleCaptureParamLink::Accept(const IConstCaptureParam *param) const {
    if (!param)
        return true;
    const double value = m_normalized ? Normalize(*param) : param->GetValue();
    // Both bounds are inclusive: with 0.2 and 0.8 in use, 0.8 passes and 0.81 does not. An unused
    // bound rejects nothing.
    return !(m_useTriggerMin && value < m_triggerMin) && !(m_useTriggerMax && value > m_triggerMax);
}

double CMultipleCaptureParamLink::Compute() const {
    double result;
    if (m_normalized) {
        // The normalised numbers exist nowhere as value objects, so they are held here while the
        // combining function walks them.
        std::vector<Core::TValue<double>> normalized;
        normalized.reserve(m_sources.size());
        for (const auto &entry : m_sources)
            normalized.emplace_back(Normalize(*entry->GetSource()));
        Containers::TStdConstIterator<std::vector<Core::TValue<double>>, Core::TIConstValue<double>> values(normalized);
        result = m_mux(values);
    } else {
        Containers::TStdConstIterator<decltype(m_sources), Core::TIConstValue<double>, SourceValueSelector> values(
            m_sources);
        result = m_mux(values);
    }
    result = m_law->Compute(result);
    // A law may leave 0..1, so the clamp comes after it and before the reversal, which then stays
    // in 0..1 too.
    if (m_normalized)
        result = std::max(std::min(result, 1.0), 0.0);
    return m_reverse ? 1.0 - result : result;
}

void CMultipleCaptureParamLink::Update(IConstCaptureParam *changed) {
    if (!Accept(changed) || m_sources.empty() || !m_mux)
        return;
    // Once the change is accepted, every source counts, including those whose own value lies
    // outside the trigger bounds.
    const double combined = Compute();
    const bool filterTargets = !changed && (m_useTriggerMin || m_useTriggerMax);
    for (std::size_t i = 0; i < m_targets.size(); ++i) {
        ICaptureParam *target = m_targets[i].target;
        const bool write = filterTargets ? !Accept(target) : !IsSame(target, changed);
        if (!write)
            continue;
        // Sources at 0.5 and 0.75 of their ranges, combined by Max with the identity law and
        // reversed, give 0.25; a target ranging from 20 to 40 then receives 20 + 0.25 * 20 = 25.
        if (m_normalized) {
            const IConstParamInfo &info = target->GetInfo();
            target->SetValue(info.GetMin() + combined * (info.GetMax() - info.GetMin()));
        } else {
            target->SetValue(combined);
        }
    }
}

} // namespace Wexel::DataModel::Objects
