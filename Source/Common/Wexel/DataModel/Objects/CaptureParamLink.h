#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/Core/Ownership/Ownership.h"
#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/DataModel/CaptureObjectLink.h"
#include "Wexel/DataModel/Reverse.h"

namespace Wexel::Math {
class IFunction;
}

namespace Wexel::DataModel::Objects {

// A parameter that follows another through a law. Plain, the target takes law(x), or, reversed,
// its maximum - law(x) + its minimum. Normalised, x is first brought to 0..1 within the source's
// range and the law's result (reversed: 1 - result) is spread over the target's range. In
// differential mode the target moves by the mapped step of the source and keeps its own offset.
// Ranges are read at every write, and a change of the target's record writes the target again.
class CCaptureParamLink : public TCaptureObjectLink<IConstCaptureParam, ICaptureParam>, public virtual IReverse {
public:
    explicit CCaptureParamLink(IConstCaptureParam *source = nullptr, ICaptureParam *target = nullptr);
    ~CCaptureParamLink() override;

    // Each setter writes the target at once, enabled or not, unless the link triggers on modify.
    // The law's forward function (Math::GetMappingFunctions) becomes the law.
    void SetLaw(int law);
    // Any function becomes the law, owned or borrowed.
    void SetLawFunction(const Math::IFunction *function, bool owned);
    const Math::IFunction &GetLawFunction() const { return *m_law; }
    void SetNormalized(bool normalized);
    bool IsNormalized() const { return m_normalized; }
    // Switching the mode on writes nothing: the target keeps its offset from then on.
    void SetDiff(bool diff);
    bool IsDiff() const { return m_diff; }

    void SetReverse(bool reverse) override;
    bool IsReverse() const override { return m_reverse; }
    Core::IEventProvider &GetReverseChangedEvent() override { return m_reverseChanged; }

    // The target value for a source value; needs both source and target.
    double Map(double x) const;

protected:
    void Update() override;
    void OnEnabled() override;
    void OnTargetDetaching() override;
    void OnTargetAttached() override;

private:
    void OnTargetInfoChanged();

    Core::TOwnership<const Math::IFunction> m_law;
    bool m_reverse = false;
    Core::CEventProvider m_reverseChanged;
    bool m_normalized = false;
    bool m_diff = false;
    double m_lastSourceValue = 0.0;
    Core::TCommand<CCaptureParamLink> m_targetInfoCommand;
};

} // namespace Wexel::DataModel::Objects
