/*
 * Formats the source's value through one converter and writes the result to the target string. The
 * converter's settings and the source's record each have a listener of their own, and a changed
 * record reaches the converter through RefreshInfo. OnSourceDetaching and OnSourceAttached move
 * the record listener from one source to the next.
 */
#include "Wexel/DataModel/Objects/CaptureParamToStringLink.h"

#include "Wexel/DataModel/Objects/ParamInfo.h"

namespace Wexel::DataModel::Objects {

CCaptureParamToStringLink::CCaptureParamToStringLink(IConstCaptureParam *source, ICaptureString *target)
    : TBaseCaptureObjectLink(source, target), m_converter("%.1f", false, "{text_value} {unit}"),
      m_converterCommand(this, &CCaptureParamToStringLink::OnConverterChanged),
      m_infoCommand(this, &CCaptureParamToStringLink::RefreshInfo) {
    m_converter.GetChangeEvent().AddListener(m_converterCommand);
    // The base constructor cannot reach this class's override, so a source given at construction
    // is hooked up here.
    OnSourceAttached();
}

CCaptureParamToStringLink::~CCaptureParamToStringLink() {
    m_converter.GetChangeEvent().RemoveListener(m_converterCommand);
    if (m_source)
        m_source->GetInfo().GetInfoChangedEvent().RemoveListener(m_infoCommand);
}

void CCaptureParamToStringLink::Update() {
    if (!m_source || !m_target)
        return;
    // ToText hands back an array that has to be freed here; a null result is shown as the empty
    // text.
    char *text = nullptr;
    m_converter.ToText(m_source->GetValue(), &text);
    m_target->SetValue(text ? text : "");
    delete[] text;
}

void CCaptureParamToStringLink::OnSourceDetaching() {
    if (!m_source)
        return;
    m_source->GetInfo().GetInfoChangedEvent().RemoveListener(m_infoCommand);
    RefreshInfo();
}

void CCaptureParamToStringLink::OnSourceAttached() {
    if (m_source)
        m_source->GetInfo().GetInfoChangedEvent().AddListener(m_infoCommand);
    RefreshInfo();
}

void CCaptureParamToStringLink::OnConverterChanged() {
    // With trigger on modify set, a new format alone leaves the target's text as it is.
    if (!IsTriggerOnModify())
        Update();
}

void CCaptureParamToStringLink::RefreshInfo() {
    if (m_source)
        m_converter.SetParamInfo(m_source->GetInfo());
    else
        m_converter.SetParamInfo(CParamInfo(2, 0.0, 0.0, 0.0, "", "", ""));
}

} // namespace Wexel::DataModel::Objects
