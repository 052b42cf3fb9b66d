#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The VST 2 program (".fxp") and bank (".fxb") files, byte by byte: big-endian integers and
// single-precision floats, a program of parameter values or an opaque chunk, a bank of programs or
// one chunk. Files come from anywhere: every size is checked in 64-bit arithmetic against the file
// before anything reaches the plug-in, and nothing the file names beyond the plug-in's own
// programs and parameters is passed on.
namespace Wexel::Audio::VSTHost {

namespace VSTProgramFileMagic {
constexpr int32_t Chunk = 0x43636E4B;          // 'CcnK'
constexpr int32_t RegularProgram = 0x4678436B; // 'FxCk'
constexpr int32_t RegularBank = 0x4678426B;    // 'FxBk'
constexpr int32_t ChunkProgram = 0x46504368;   // 'FPCh'
constexpr int32_t ChunkBank = 0x46424368;      // 'FBCh'
} // namespace VSTProgramFileMagic

// The plug-in as a program or bank file sees it.
class IVSTProgramsTarget {
public:
    virtual int32_t GetUniqueID() const = 0;
    virtual int32_t GetVersion() const = 0;
    virtual int32_t GetParamsCount() const = 0;
    virtual int32_t GetProgramsCount() const = 0;
    // Whether the plug-in keeps its state as opaque chunks.
    virtual bool HasChunks() const = 0;
    virtual int32_t GetCurrentProgram() = 0;
    virtual void SelectProgram(int32_t index) = 0;
    // Into a buffer of 96 bytes.
    virtual void GetProgramName(char *name) = 0;
    virtual void SetProgramName(const char *name) = 0;
    virtual float GetParameter(int32_t index) = 0;
    virtual void SetParameter(int32_t index, float value) = 0;
    // The plug-in's chunk of the current program or of the whole bank, valid until the next call;
    // its size, 0 without data.
    virtual std::size_t GetChunk(bool program, const void **data) = 0;
    virtual void SetChunk(bool program, const void *data, int32_t size) = 0;
    virtual ~IVSTProgramsTarget() = default;
};

// Applies a whole file to the plug-in; false for a file that is not a program or bank file of a
// version up to 1, or that does not hold what it announces. A bank is checked whole before the
// first program is applied.
bool ReadVSTProgramFile(const uint8_t *data, std::size_t size, IVSTProgramsTarget &target);
// The file of the plug-in's current program, or of all its programs. Saving a bank of parameter
// values selects each program in turn, then selects the current one again with the values it had.
std::vector<uint8_t> WriteVSTProgramFile(IVSTProgramsTarget &target, bool bank);
// Whether a file of that name is saved as a bank: its extension is exactly ".fxb".
bool IsVSTBankFileName(const char *path);

} // namespace Wexel::Audio::VSTHost
