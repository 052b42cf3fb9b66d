#pragma once

#include "Wexel/Core/Containers/NamedAttributes.h"

#include <string>

namespace Wexel::AppEngine {

// The reader's 16-bit text (UTF-16) as the framework's narrow text, in the narrow strings' code
// page (a character that code page lacks comes out as the conversion makes it); null gives "".
std::string TranscodeXMLText(const char16_t *text);

// The attributes of one element as the reader hands them over, transcoded to narrow text.
class CXMLNamedAttributes : public Containers::CNamedAttributes {
public:
    // Inserts the pair, or replaces the value of a name already present.
    virtual void AddXMLAttribute(const char16_t *name, const char16_t *value);
};

} // namespace Wexel::AppEngine
