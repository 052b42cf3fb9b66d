/*
 * Keeps a parameter record's converter in step with the builder's text: ApplyText refills the
 * enumeration and installs it or the ordinary converter. OnInfoChanged follows the record's
 * minimum. A null m_info marks the disconnected state, which both check before reaching
 * FirstValue.
 */
#include "Wexel/DataModel/Objects/ParamTextEnumValueBuilderString.h"

#include "Wexel/DataModel/Objects/ParamInfo.h"

namespace Wexel::DataModel::Objects {

CParamTextEnumValueBuilderString::CParamTextEnumValueBuilderString(IParamInfo *info, IParamValueToText *valueToText)
    : m_enumToText("", 0), m_valueToText(valueToText, 1), m_info(info) {
    if (!m_info)
        return;
    if (valueToText)
        m_info->SetValueToText(valueToText, false);
    m_info->GetInfoChangedEvent().AddListener(m_infoCommand);
}

CParamTextEnumValueBuilderString::~CParamTextEnumValueBuilderString() {
    Disconnect();
}

void CParamTextEnumValueBuilderString::Disconnect() {
    if (m_info)
        m_info->GetInfoChangedEvent().RemoveListener(m_infoCommand);
    m_info = nullptr;
}

int CParamTextEnumValueBuilderString::FirstValue() const {
    const double min = m_info->GetMin();
    // The cast cuts toward zero, so the half is added away from zero first: 1.5 gives 2, -1.5
    // gives -2.
    return static_cast<int>(min >= 0 ? min + 0.5 : min - 0.5);
}

void CParamTextEnumValueBuilderString::ApplyText(const char *text) {
    CCaptureString::ApplyText(text);
    if (!m_info)
        return;
    const char *held = GetValue();
    m_enumToText.SetTexts(held, FirstValue());
    if ((!held || !*held) && m_valueToText)
        m_info->SetValueToText(m_valueToText.Get(), false);
    else
        m_info->SetValueToText(&m_enumToText, false);
}

void CParamTextEnumValueBuilderString::OnInfoChanged() {
    if (!m_info)
        return;
    const int first = FirstValue();
    // The record announces other changes too; the texts are set again only when the rounded
    // minimum differs.
    if (first != m_enumToText.GetFirstValue())
        m_enumToText.SetTexts(GetValue(), first);
}

} // namespace Wexel::DataModel::Objects
