#pragma once

#include "Wexel/Core/Events/Enable.h"
#include "Wexel/DataModel/Controls/ParamViewer.h"

namespace Wexel::DataModel::Controls {

// The read-write binding through which a widget edits a parameter. Every edit is one gesture:
// SetFineMode with the fine-mode key, Capture, any number of SetNormalizedPosition, Release; a
// reset is Capture, ResetToDefault, Release. Capturing a captured control or releasing a released
// one does nothing.
class IParamControl : public virtual IParamViewer,
                      public virtual IReverse,
                      public virtual Core::ICapture,
                      public virtual Core::IEnable {
public:
    // Clamped to 0..1 (not a number counts as 1), turned into a value through the configuration.
    virtual void SetNormalizedPosition(double position) = 0;
    // The parameter's default, neither clamped nor stepped.
    virtual void ResetToDefault() = 0;
    // Capture and release of the mirror of the bound object's capture state, for the skin's view of
    // the control's position.
    virtual void CaptureObjectState() = 0;
    virtual void ReleaseObjectState() = 0;
    // Fine mode multiplies the positions count by the fine ratio; widgets that move continuously
    // divide their own movement by it.
    virtual void SetFineMode(bool on) = 0;
    virtual bool IsFineMode() const = 0;
    // Never below 1.
    virtual void SetFineRatio(int ratio) = 0;
    virtual int GetFineRatio() const = 0;
    virtual Objects::ICaptureParam &GetControlledObject() const = 0;
    // How many small steps a keyboard large step makes.
    virtual double GetLargeStepFactor() const = 0;
};

// The parameter control of the interactive widgets (knobs, sliders, buttons, pads). It forwards
// capture, values and release to the bound parameter, which it does not own; a disabled control
// still captures and releases, but sets nothing. GUI thread only.
class CParamControl : public CBaseParamViewer,
                      public virtual IParamControl,
                      public virtual Core::TIConnect<Objects::ICaptureParam> {
public:
    explicit CParamControl(Objects::ICaptureParam &param);

    // ICapture
    void Capture() override;
    void Release() override;

    // IEnable
    bool IsEnabled() const override { return m_enabled.IsEnabled(); }
    Core::IEventProvider &GetEnableChangedEvent() override { return m_enabled.GetEnableChangedEvent(); }
    void Enable(bool enable) override { m_enabled.Enable(enable); }

    // IParamControl
    void SetNormalizedPosition(double position) override;
    void ResetToDefault() override;
    void CaptureObjectState() override { GetObjectCaptureMirror().Capture(); }
    void ReleaseObjectState() override { GetObjectCaptureMirror().Release(); }
    void SetFineMode(bool on) override;
    bool IsFineMode() const override { return m_fineMode; }
    void SetFineRatio(int ratio) override;
    int GetFineRatio() const override { return m_fineRatio; }
    Objects::ICaptureParam &GetControlledObject() const override { return *m_controlled; }
    double GetLargeStepFactor() const override { return m_largeStepFactor; }

    // The old parameter is neither released nor told.
    void Connect(Objects::ICaptureParam &param) override;

private:
    Core::CEnable m_enabled;
    Objects::ICaptureParam *m_controlled;
    const double m_largeStepFactor = 5.0;
    int m_fineRatio = 10;
    bool m_fineMode = false;
};

} // namespace Wexel::DataModel::Controls
