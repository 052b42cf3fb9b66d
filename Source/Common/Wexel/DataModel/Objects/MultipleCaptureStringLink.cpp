/*
 * Joins the source texts with the separator and writes the result to the targets, when a source
 * changes and when the separator does.
 */
#include "Wexel/DataModel/Objects/MultipleCaptureStringLink.h"

namespace Wexel::DataModel::Objects {

CMultipleCaptureStringLink::CMultipleCaptureStringLink() = default;

CMultipleCaptureStringLink::~CMultipleCaptureStringLink() = default;

void CMultipleCaptureStringLink::SetSeparator(const char *separator) {
    if (m_separator == separator)
        return;
    m_separator = separator;
    if (IsEnabled() && !IsTriggerOnModify())
        RunUpdate(nullptr);
}

void CMultipleCaptureStringLink::Update(IConstCaptureString *) {
    // The whole text is built before the first write, so a target that is also a source
    // contributes its old text. Sources "a" and "b" with the separator ", " give "a, b"; no
    // sources give an empty text.
    Core::CString text;
    for (std::size_t i = 0; i < m_sources.size(); ++i) {
        if (i)
            text.Append(m_separator);
        text.Append(m_sources[i]->GetSource()->GetValue());
    }
    for (std::size_t i = 0; i < m_targets.size(); ++i)
        m_targets[i].target->SetValue(text.GetCString());
}

} // namespace Wexel::DataModel::Objects
