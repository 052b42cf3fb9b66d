#pragma once

#include "Wexel/Core/Containers/String.h"
#include "Wexel/DataModel/Objects/ParamValueToText.h"

#include <vector>

namespace Wexel::DataModel::Objects {

// Shows one text per whole value of an enumeration, from a list separated by ";" ("Off;On").
// The first text shows the first value; values outside the list show "Out Of Bounds". Typed text
// matches a listed text (case-insensitively unless asked otherwise) or reads as a whole number.
class CEnumToText : public virtual IParamValueToText {
public:
    CEnumToText(const char *texts, int firstValue);

    void ToText(double value, char **text) const override;
    bool FromText(const char *text, double *value) const override;
    IParamValueToText *Clone() const override { return new CEnumToText(*this); }

    // Every piece between separators is a text, empty ones included; an empty list has none.
    void SetTexts(const char *texts, int firstValue);
    void SetCaseSensitive(bool caseSensitive) { m_caseSensitive = caseSensitive; }
    int GetFirstValue() const { return m_firstValue; }
    int GetTextCount() const { return static_cast<int>(m_texts.size()); }

private:
    std::vector<Core::CString> m_texts;
    int m_firstValue = 0;
    bool m_caseSensitive = false;
};

} // namespace Wexel::DataModel::Objects
