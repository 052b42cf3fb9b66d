#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/Connect.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/Core/Events/Update.h"
#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/DataModel/Objects/ParamDataToText.h"

#include <string>

namespace Wexel::DataModel::Controls {

class IParamTextViewer {
public:
    virtual Objects::IConstCaptureParam &GetObject() const = 0;
    virtual ~IParamTextViewer() = default;
};

// A parameter's value as display text ("{text_value} {unit}" by default, numbers of the "{value}"
// key with "%.0f" for the boolean, integer and two-state types, "%.1f" otherwise, chosen once at
// construction), itself an observable text whose capture state is the parameter's. The parameter
// is not owned. Text widgets, tooltips, edit boxes and the fine-edit dialog show it. GUI thread only.
class CBaseParamTextViewer : public virtual IParamTextViewer,
                             public virtual TIConstCaptureValue<const char *>,
                             public virtual Core::IUpdate {
public:
    explicit CBaseParamTextViewer(Objects::IConstCaptureParam &param);
    CBaseParamTextViewer(const CBaseParamTextViewer &) = delete;
    CBaseParamTextViewer &operator=(const CBaseParamTextViewer &) = delete;
    ~CBaseParamTextViewer() override;

    // Follows another parameter from now on.
    virtual void Connect(Objects::IConstCaptureParam &param);

    Objects::IConstCaptureParam &GetObject() const override { return *m_param; }
    const char *GetValue() const override { return m_text.c_str(); }
    Core::IEventProvider &GetValueChangedEventProvider() const override { return m_textChanged; }
    Core::IEventProvider &GetCaptureEvent() const override { return m_captureEvent; }
    Core::IEventProvider &GetReleaseEvent() const override { return m_releaseEvent; }
    bool IsCaptured() const override { return m_param->IsCaptured(); }

    // IUpdate: the text of the current value; notifies a change only.
    void Update() override;

    // The converter's format and template are the widget's to set; a change renders the text again.
    Objects::CParamDataToText &GetConverter() { return m_converter; }

protected:
    // Stores the text without a word; NotifyTextChanged tells the listeners.
    void SetText(const char *text) { m_text = text; }
    void NotifyTextChanged() { m_textChanged.Notify(); }

private:
    void AddListeners();
    void RemoveListeners();
    void OnInfoChanged();

    Objects::CParamDataToText m_converter;
    std::string m_text;
    Objects::IConstCaptureParam *m_param;
    mutable Core::CEventProvider m_textChanged;
    mutable Core::CEventProvider m_captureEvent;
    mutable Core::CEventProvider m_releaseEvent;
    Core::TCommand<CBaseParamTextViewer> m_update;
    Core::TCommand<Core::CEventProvider> m_relayCapture;
    Core::TCommand<Core::CEventProvider> m_relayRelease;
    Core::TCommand<CBaseParamTextViewer> m_infoChanged;
    Core::TCommand<CBaseParamTextViewer> m_converterChanged;
};

class CParamTextViewer : public CBaseParamTextViewer, public virtual Core::TIConnect<Objects::IConstCaptureParam> {
public:
    using CBaseParamTextViewer::CBaseParamTextViewer;
    void Connect(Objects::IConstCaptureParam &param) override { CBaseParamTextViewer::Connect(param); }
};

class IParamTextControl {
public:
    virtual Objects::ICaptureParam &GetControlledObject() const = 0;
    virtual ~IParamTextControl() = default;
};

// The text viewer that also takes typed text: text that reads as a value sets it, clamped to the
// range (not stepped); text that does not changes nothing. Either way the text returns to the text
// of the parameter's value. Capture and release go straight to the parameter.
class CParamTextControl : public CBaseParamTextViewer,
                          public virtual IParamTextControl,
                          public virtual TICaptureValue<const char *>,
                          public virtual Core::TIConnect<Objects::ICaptureParam> {
public:
    explicit CParamTextControl(Objects::ICaptureParam &param);

    Objects::ICaptureParam &GetControlledObject() const override { return *m_controlled; }
    void SetValue(const char *text) override;
    void Capture() override { m_controlled->Capture(); }
    void Release() override { m_controlled->Release(); }
    void Connect(Objects::ICaptureParam &param) override;

private:
    using CBaseParamTextViewer::Connect;

    Objects::ICaptureParam *m_controlled;
};

} // namespace Wexel::DataModel::Controls
