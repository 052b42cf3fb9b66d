#pragma once

#include "Wexel/Core/Containers/String.h"

namespace Wexel::Graphics {

// Shortens a label to length characters while keeping it readable: spaces go first, then, word by
// word from the end of the text, punctuation (with removePunctuation), vowels, doubled letters and
// other lower-case letters; only what is still too long is cut. "(" and ")" always stay, upper-case
// letters, digits and bytes from 128 up are removed by the final cut alone. A text shorter than
// length comes back unchanged. The text drawer's "abbreviate" fit calls it with shrinking lengths.
Core::CString AbbreviateText(const Core::CString &text, int length, bool removePunctuation);

} // namespace Wexel::Graphics
