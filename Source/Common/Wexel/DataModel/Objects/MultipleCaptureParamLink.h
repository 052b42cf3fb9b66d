#pragma once

#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/Core/Ownership/Ownership.h"
#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/DataModel/MultipleCaptureObjectLink.h"
#include "Wexel/DataModel/Objects/MuxFunctions.h"
#include "Wexel/DataModel/Reverse.h"

namespace Wexel::Math {
class IFunction;
}

namespace Wexel::DataModel::Objects {

// Parameters that follow a group of parameters: the sources' values (normalised within each
// source's range, in normalised mode) are combined into one number by the combining function,
// passed through the law, clamped to 0..1 in normalised mode and, reversed, taken from 1; every
// target other than the changed source receives it (spread over its own range in normalised
// mode). A trigger range filters the sources whose changes count and, on a full refresh, chooses
// the targets that are written: those whose own value lies outside it.
class CMultipleCaptureParamLink : public TMultipleCaptureObjectLink<IConstCaptureParam, ICaptureParam>,
                                  public virtual IReverse {
public:
    CMultipleCaptureParamLink();
    ~CMultipleCaptureParamLink() override;

    void SetLaw(int law);
    // Refreshes the targets whenever the link does not trigger on modify, even when disabled.
    void SetLawFunction(const Math::IFunction *function, bool owned);
    // Null leaves the targets unwritten.
    void SetMuxFunction(MuxFunction function);
    void SetNormalized(bool normalized);
    bool IsNormalized() const { return m_normalized; }
    void SetTriggerMin(double value) { m_triggerMin = value; }
    void SetTriggerMax(double value) { m_triggerMax = value; }
    void SetUseTriggerMin(bool use) { m_useTriggerMin = use; }
    void SetUseTriggerMax(bool use) { m_useTriggerMax = use; }

    void SetReverse(bool reverse) override;
    bool IsReverse() const override { return m_reverse; }
    Core::IEventProvider &GetReverseChangedEvent() override { return m_reverseChanged; }

protected:
    void Update(IConstCaptureParam *changed) override;

private:
    // True when the parameter's value (normalised in normalised mode) lies within the trigger
    // bounds in use; a null parameter passes.
    bool Accept(const IConstCaptureParam *param) const;
    double Compute() const;

    Core::TOwnership<const Math::IFunction> m_law;
    bool m_reverse = false;
    MuxFunction m_mux;
    Core::CEventProvider m_reverseChanged;
    bool m_normalized = false;
    double m_triggerMin = 0.0;
    double m_triggerMax = 0.0;
    bool m_useTriggerMin = false;
    bool m_useTriggerMax = false;
};

} // namespace Wexel::DataModel::Objects
