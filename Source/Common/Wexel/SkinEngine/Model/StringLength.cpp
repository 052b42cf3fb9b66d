/*
 * Measures the text anew on each call; a null string object also gives 0.
 */
#include "Wexel/SkinEngine/Model/StringLength.h"

#include <cstring>

namespace Wexel::AppEngine {

int CStringLength::GetLength() const {
    const char *text = m_string ? m_string->GetValue() : nullptr;
    return text ? static_cast<int>(std::strlen(text)) : 0;
}

} // namespace Wexel::AppEngine
