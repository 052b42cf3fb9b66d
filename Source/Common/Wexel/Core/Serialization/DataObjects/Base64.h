#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Wexel::Serialization {

// Base64 with the standard alphabet, "=" padding and no line breaks, as binary values and the
// names of polymorphic members are stored in documents.
std::string EncodeBase64(const void *data, std::size_t size);

// Decodes a whole text into bytes. False, with the output untouched, when the text is not valid
// Base64: a length that is not a multiple of 4, a character outside the alphabet, or padding
// anywhere but in the last two places of the text.
bool DecodeBase64(const char *text, std::size_t length, std::vector<unsigned char> &bytes);

} // namespace Wexel::Serialization
