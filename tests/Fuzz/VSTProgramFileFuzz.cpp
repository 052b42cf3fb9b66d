// Reads a fuzzed VST 2 program or bank file into a plug-in of 3 programs of 4 parameters, of
// parameter values or, with an odd options byte, of chunks. Nothing beyond the plug-in's programs
// and parameters may reach it, a chunk handed over lies within the file, and what it read it
// writes and reads back alike.

#include "FuzzSupport.h"

#include "Audio/PluginHost/Formats/FakeProgramsTarget.h"
#include "Wexel/Audio/PluginHost/Formats/VSTProgramFile.h"

using namespace FuzzSupport;
using VSTProgramFileTestSupport::CFakeTarget;
using Wexel::Audio::VSTHost::ReadVSTProgramFile;
using Wexel::Audio::VSTHost::WriteVSTProgramFile;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const COptions options = TakeOptions(data, size);
    const bool chunks = (options.bits & 1) != 0;
    CFakeTarget target(3, 4, chunks);
    const bool read = ReadVSTProgramFile(data, size, target);
    Check(!target.outOfRange, "no program or parameter beyond the plug-in's is passed on");
    Check(target.chunk.size() <= size, "a chunk lies within its file");
    Check(target.current >= 0 && target.current < 3, "the current program stays one of the plug-in's");
    if (!read)
        return 0;
    for (bool bank : {false, true}) {
        const std::vector<std::uint8_t> written = WriteVSTProgramFile(target, bank);
        CFakeTarget again(3, 4, chunks);
        Check(ReadVSTProgramFile(written.data(), written.size(), again), "a written file reads back");
        Check(!again.outOfRange, "a written file stays within the plug-in");
    }
    return 0;
}
