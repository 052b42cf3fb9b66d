#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/Enable.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/DataModel/DisconnectAndPause.h"
#include "Wexel/DataModel/Reverse.h"

namespace Wexel::Math {
class IFunction;
}

namespace Wexel::DataModel::Objects {

// Keeps two parameters in step both ways: a change of the first writes the second through the
// law, normalised, reverse and differential modes of the parameter link, and a change of the
// second writes the first through the exact inverse of that mapping. A gesture on either one is
// repeated on the other when the other is free; the connection releases only what it captured. With the constraint set,
// a parameter that cannot take the mapped value (its range or steps) pushes its own value back. The connection owns
// neither parameter; it listens to them only while enabled with both attached.
class CCaptureParamConnection : public virtual Core::IEnable,
                                public virtual IReverse,
                                public virtual IDisconnectAndPause {
public:
    explicit CCaptureParamConnection(ICaptureParam *second = nullptr, ICaptureParam *first = nullptr);
    CCaptureParamConnection(const CCaptureParamConnection &) = delete;
    CCaptureParamConnection &operator=(const CCaptureParamConnection &) = delete;
    ~CCaptureParamConnection() override;

    // Each switches the connection off, stores the parameter and switches it back on.
    void SetFirstParam(ICaptureParam *param);
    void SetSecondParam(ICaptureParam *param);
    ICaptureParam *GetFirstParam() const { return m_first; }
    ICaptureParam *GetSecondParam() const { return m_second; }

    // The law's pair (Math::GetMappingFunctions): forward from first to second, inverse back.
    void SetLaw(int law);
    void SetNormalized(bool normalized);
    bool IsNormalized() const { return m_normalized; }
    void SetDiff(bool diff);
    bool IsDiff() const { return m_diff; }
    void SetConstraint(bool constraint) { m_constraint = constraint; }
    bool IsConstraint() const { return m_constraint; }
    bool IsPaused() const { return m_paused; }

    // The value the other parameter receives for a value x of param (first or second).
    double Map(const ICaptureParam &param, double x) const;

    bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider &GetEnableChangedEvent() override { return m_enableChanged; }
    void Enable(bool enable) override;
    void SetReverse(bool reverse) override;
    bool IsReverse() const override { return m_reverse; }
    Core::IEventProvider &GetReverseChangedEvent() override { return m_reverseChanged; }
    void Disconnect() override;
    // Resuming an enabled connection switches it off and on again, writing the second parameter.
    void Pause(bool pause) override;

protected:
    virtual void OnFirstCaptured();
    virtual void OnFirstValueChanged();
    virtual void OnFirstReleased();
    virtual void OnSecondCaptured();
    virtual void OnSecondValueChanged();
    virtual void OnSecondReleased();

private:
    void Propagate(ICaptureParam *from, ICaptureParam *to, double lastValue);
    void PropagateFirst();
    void AddListeners(ICaptureParam &param, Core::ICommand &captured, Core::ICommand &valueChanged,
                      Core::ICommand &released);
    void RemoveListeners(ICaptureParam &param, Core::ICommand &captured, Core::ICommand &valueChanged,
                         Core::ICommand &released);

    ICaptureParam *m_first = nullptr;
    ICaptureParam *m_second = nullptr;
    Core::TCommand<CCaptureParamConnection> m_firstValueChanged;
    Core::TCommand<CCaptureParamConnection> m_firstCaptured;
    Core::TCommand<CCaptureParamConnection> m_firstReleased;
    Core::TCommand<CCaptureParamConnection> m_secondValueChanged;
    Core::TCommand<CCaptureParamConnection> m_secondCaptured;
    Core::TCommand<CCaptureParamConnection> m_secondReleased;
    bool m_enabled = false;
    const Math::IFunction *m_forward;
    const Math::IFunction *m_inverse;
    bool m_reverse = false;
    Core::CEventProvider m_reverseChanged;
    bool m_normalized = false;
    bool m_constraint = false;
    int m_depth = 0;
    bool m_diff = false;
    double m_lastFirst = 0.0;
    double m_lastSecond = 0.0;
    Core::CEventProvider m_enableChanged;
    bool m_paused = false;
    bool m_secondCapturedByConnection = false;
    bool m_firstCapturedByConnection = false;
};

} // namespace Wexel::DataModel::Objects
