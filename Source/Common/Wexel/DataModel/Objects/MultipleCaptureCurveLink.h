#pragma once

#include "Wexel/Core/Ownership/Ownership.h"
#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/DataModel/MultipleCaptureObjectLink.h"
#include "Wexel/Math/Functions/FunctionsAggregate.h"
#include "Wexel/Math/Functions/Function.h"

namespace Wexel::DataModel::Objects {

// Curves that follow a group of curves: every target other than the changed source receives an
// n-ary operation (sum unless set otherwise) over copies of the source curves, in source order.
class CMultipleCaptureCurveLink : public TMultipleCaptureObjectLink<IConstCaptureCurve, ICaptureCurve> {
public:
    using COperation = Math::TNFunctionsAggregate<Math::IFunction>;

    CMultipleCaptureCurveLink();
    ~CMultipleCaptureCurveLink() override;

    // Keeps its own empty copy of the operation (a Math::TFunctionsOperation); the caller keeps
    // the one it gives.
    void SetOperation(const COperation &operation);
    const COperation &GetOperation() const { return *m_operation; }

protected:
    void Update(IConstCaptureCurve *changed) override;

private:
    Core::TOwnership<COperation> m_operation;
};

} // namespace Wexel::DataModel::Objects
