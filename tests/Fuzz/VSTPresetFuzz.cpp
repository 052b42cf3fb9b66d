// Reads fuzzed ".vstpreset" files. A file passed as well-formed must list chunks that lie inside
// it, each read back in full; nothing outside the given bytes may be read.

#include "Platform/VST3/MemoryStream.h"
#include "Platform/VST3/PresetFile.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace Steinberg;
    IPtr<MemoryStream> stream(new MemoryStream(data, static_cast<int64>(size)));
    Vst::PresetFile file(stream.Get());
    if (!file.ReadChunkList())
        return 0;
    for (const Vst::PresetFile::Entry &entry : file.GetEntries()) {
        std::vector<char> bytes;
        if (entry.offset + entry.size > static_cast<int64>(size) || !file.ReadChunk(entry, bytes)) {
            std::fprintf(stderr, "preset file: a listed chunk outside the file passed as sound\n");
            std::abort();
        }
    }
    return 0;
}
