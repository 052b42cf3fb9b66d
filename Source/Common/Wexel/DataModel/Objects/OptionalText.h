#pragma once

#include "Wexel/Core/Containers/String.h"

namespace Wexel::DataModel::Objects {

// An owned copy of a text that may also be absent: null stays null, unlike the framework string
// that reads as "" when empty. Units, versions and copyright lines are kept this way.
class COptionalText {
public:
    COptionalText() = default;
    explicit COptionalText(const char *text) { Set(text); }

    void Set(const char *text) {
        m_text = text;
        m_present = text != nullptr;
    }
    const char *Get() const { return m_present ? m_text.GetCString() : nullptr; }

private:
    Core::CString m_text;
    bool m_present = false;
};

} // namespace Wexel::DataModel::Objects
