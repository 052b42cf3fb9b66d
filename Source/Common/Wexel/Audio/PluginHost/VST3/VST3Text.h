#pragma once

#include "Wexel/Core/Containers/String.h"

#include <string>

namespace Wexel::Audio::VST3Host {

// A plug-in's UTF-16 text (null: empty) as a framework string in the narrow code page; unpaired
// surrogates become U+FFFD.
Core::CString FromVST3Text(const char16_t *text);
// A framework string (narrow code page) as UTF-16 text.
std::u16string ToVST3Text(const char *text);
// UTF-16 text into a plug-in's 128-unit buffer, cut to 127 units and terminated.
void CopyVST3Text(const std::u16string &text, char16_t *buffer);

} // namespace Wexel::Audio::VST3Host
