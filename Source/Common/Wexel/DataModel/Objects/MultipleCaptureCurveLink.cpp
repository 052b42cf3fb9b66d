/*
 * Loads the held operation with clones of the source curves, writes it to the targets and empties
 * it again, so that it carries no curves between updates.
 */
#include "Wexel/DataModel/Objects/MultipleCaptureCurveLink.h"

#include "Wexel/Math/Functions/FunctionsOperation.h"

namespace Wexel::DataModel::Objects {

CMultipleCaptureCurveLink::CMultipleCaptureCurveLink() : m_operation(new Math::CFunctionsSum(0, 1), 1) {}

CMultipleCaptureCurveLink::~CMultipleCaptureCurveLink() = default;

void CMultipleCaptureCurveLink::SetOperation(const COperation &operation) {
    // Cloned before m_operation is replaced, so the argument may be this link's own operation.
    COperation *copy = operation.Clone();
    copy->SetCount(0);
    m_operation.Set(copy, 1);
    if (IsEnabled() && !IsTriggerOnModify())
        RunUpdate(nullptr);
}

void CMultipleCaptureCurveLink::Update(IConstCaptureCurve *changed) {
    const int count = static_cast<int>(m_sources.size());
    m_operation->SetCount(count);
    // Clones keep the operands apart from the source objects while targets, which may also be
    // sources, are written.
    for (int i = 0; i < count; ++i)
        m_operation->SetFunction(i, m_sources[i]->GetSource()->GetValue().Clone());
    for (std::size_t i = 0; i < m_targets.size(); ++i)
        if (!IsSame(m_targets[i].target, changed))
            m_targets[i].target->SetValue(*m_operation);
    m_operation->SetCount(0);
}

} // namespace Wexel::DataModel::Objects
