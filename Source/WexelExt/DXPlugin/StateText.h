#pragma once

#include "Wexel/Core/Containers/String.h"

#include <cstdint>

struct IStream;

namespace WexelExt {
namespace DXPlugin {

// The plug-in's saved state after its version text: a 32-bit little-endian length n that counts
// the terminating zero, then the XML text and its zero (n bytes).

// The longest state text a stream may announce; a larger length is refused before anything is
// allocated, and a smaller one is read in pieces, so a stream holding less than it announces costs
// only what it holds.
constexpr uint32_t kMaxStateTextBytes = 64u << 20;

// Writes the length and the text with its zero; E_FAIL when the stream takes less.
long WriteStateText(IStream *stream, const char *text);
// Reads the length and the text into text. A failing or short read, a length of 0 or above
// kMaxStateTextBytes, or a text without its zero is E_FAIL (or the stream's own failure), and text
// is left as it was.
long ReadStateText(IStream *stream, Wexel::Core::CString &text);
// What a host should reserve for a text of that length: (3 * n) / 2 + 4 with n = length + 1.
int StateTextSizeMax(int length);

} // namespace DXPlugin
} // namespace WexelExt
