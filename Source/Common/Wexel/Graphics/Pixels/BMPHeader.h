#pragma once

#include <cstddef>
#include <cstdint>

namespace Wexel::Graphics {

// The headers of a BMP file bigger than its picture can be: the system's loader is only handed a
// file whose headers describe a picture that the file holds. header: the file's first bytes (the
// file header and the whole information header, at most 138 bytes are read); fileSize: the whole
// file's length. True for a sound file: known header, one plane, a known depth and compression, a
// size within the PNG reader's limits, and its palette and (uncompressed) pixels inside the file.
bool IsSoundBMPHeader(const uint8_t *header, size_t headerSize, uint64_t fileSize);

// How many of the file's first bytes IsSoundBMPHeader reads.
constexpr size_t kBMPHeaderBytes = 14 + 124;

} // namespace Wexel::Graphics
