/*
 * Keeps a text rendering of a parameter's value and, in the control, turns typed text back into a
 * value. Value, information and converter changes all end in Update, which renders through the
 * converter and notifies only when the text differs. The parameter's capture and release events
 * are passed on through relay commands. The converter's own listener is detached while the class
 * itself changes the parameter information, so that each such change renders once, at the end.
 */
#include "Wexel/DataModel/Controls/ParamTextViewer.h"

#include "Wexel/DataModel/Objects/ParamInfo.h"

#include <algorithm>
#include <memory>

namespace Wexel::DataModel::Controls {

CBaseParamTextViewer::CBaseParamTextViewer(Objects::IConstCaptureParam &param)
    : m_converter("%.1f", false, "{text_value} {unit}"), m_param(&param), m_update(this, &CBaseParamTextViewer::Update),
      m_relayCapture(&m_captureEvent, &Core::CEventProvider::Notify),
      m_relayRelease(&m_releaseEvent, &Core::CEventProvider::Notify),
      m_infoChanged(this, &CBaseParamTextViewer::OnInfoChanged),
      m_converterChanged(this, &CBaseParamTextViewer::Update) {
    AddListeners();
    m_converter.SetParamInfo(param.GetInfo());
    switch (param.GetInfo().GetType()) {
    case Objects::ParamType::Boolean:
    case Objects::ParamType::Integer:
    case Objects::ParamType::Trigger:
        m_converter.SetFormat("%.0f");
        break;
    default:
        break;
    }
    Update();
    // Attached last, so that the set-up calls above cannot trigger a rendering of their own.
    m_converter.GetChangeEvent().AddListener(m_converterChanged);
}

CBaseParamTextViewer::~CBaseParamTextViewer() {
    // The parameter outlives this object or at least is not owned by it, so the commands, which
    // are members here, must be taken off its events.
    m_converter.GetChangeEvent().RemoveListener(m_converterChanged);
    RemoveListeners();
}

void CBaseParamTextViewer::AddListeners() {
    m_param->GetValueChangedEventProvider().AddListener(m_update);
    m_param->GetCaptureEvent().AddListener(m_relayCapture);
    m_param->GetReleaseEvent().AddListener(m_relayRelease);
    m_param->GetInfo().GetInfoChangedEvent().AddListener(m_infoChanged);
}

void CBaseParamTextViewer::RemoveListeners() {
    m_param->GetValueChangedEventProvider().RemoveListener(m_update);
    m_param->GetCaptureEvent().RemoveListener(m_relayCapture);
    m_param->GetReleaseEvent().RemoveListener(m_relayRelease);
    m_param->GetInfo().GetInfoChangedEvent().RemoveListener(m_infoChanged);
}

void CBaseParamTextViewer::Connect(Objects::IConstCaptureParam &param) {
    RemoveListeners();
    m_param = &param;
    AddListeners();
    // The number format is left as it is, even when the new parameter is of another type.
    m_converter.GetChangeEvent().RemoveListener(m_converterChanged);
    m_converter.SetParamInfo(param.GetInfo());
    m_converter.GetChangeEvent().AddListener(m_converterChanged);
    Update();
}

void CBaseParamTextViewer::OnInfoChanged() {
    m_converter.GetChangeEvent().RemoveListener(m_converterChanged);
    m_converter.SetParamInfo(m_param->GetInfo());
    m_converter.GetChangeEvent().AddListener(m_converterChanged);
    Update();
}

void CBaseParamTextViewer::Update() {
    char *text = nullptr;
    m_converter.ToText(m_param->GetValue(), &text);
    // ToText hands over an array that is released here with delete[]; a null result is shown as
    // empty text.
    const std::unique_ptr<char[]> owned(text);
    const char *shown = text ? text : "";
    if (m_text == shown)
        return;
    // Stored before the notification, so that listeners calling GetValue read the new text.
    m_text = shown;
    m_textChanged.Notify();
}

CParamTextControl::CParamTextControl(Objects::ICaptureParam &param)
    : CBaseParamTextViewer(param), m_controlled(&param) {}

void CParamTextControl::Connect(Objects::ICaptureParam &param) {
    // Set first, because the base Connect can notify listeners that ask for the controlled object.
    m_controlled = &param;
    CBaseParamTextViewer::Connect(param);
}

void CParamTextControl::SetValue(const char *text) {
    // The typed text replaces the stored one, so the Update at the end sees a difference and
    // restores the value's text after unreadable input.
    SetText(text ? text : "");
    double value = 0;
    if (GetConverter().FromText(GetValue(), &value)) {
        const Objects::IConstParamInfo &info = m_controlled->GetInfo();
        // 200 typed for a range of 0 to 100 sets 100. With the arguments in this order NaN ends up
        // as the minimum.
        m_controlled->SetValue(std::min(info.GetMax(), std::max(info.GetMin(), value)));
    }
    // Needed when the typed text equals the rendered one: Update then finds no difference and
    // stays silent.
    NotifyTextChanged();
    Update();
}

} // namespace Wexel::DataModel::Controls
