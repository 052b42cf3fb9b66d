// Checks fuzzed BMP headers against the file they come with. A header passed as sound must describe
// uncompressed pixels that lie inside the file; nothing outside the given bytes may be read.

#include "Wexel/Graphics/Pixels/BMPHeader.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // the header alone, in a buffer of its own size, so that a read past it is seen
    const size_t headerSize = std::min(size, Wexel::Graphics::kBMPHeaderBytes);
    const std::vector<uint8_t> header(data, data + headerSize);
    if (!Wexel::Graphics::IsSoundBMPHeader(header.data(), header.size(), size))
        return 0;
    const uint32_t offset = uint32_t(data[10]) | uint32_t(data[11]) << 8 | uint32_t(data[12]) << 16 |
                            uint32_t(data[13]) << 24;
    if (offset >= size) {
        std::fprintf(stderr, "BMP header: pixels past the end passed as sound\n");
        std::abort();
    }
    return 0;
}
