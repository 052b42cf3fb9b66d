/*
 * Reads and writes VST program and bank files, whose big-endian images hold either parameter
 * values or one opaque chunk from the plug-in. Reading picks the layout by the magic at byte 8,
 * and writing picks it by whether the target has chunks. Names and parameters are reached only
 * through the target's selected program, so banks without chunks are handled by selecting programs
 * one after another, with special care for the current one.
 */
#include "Wexel/Audio/PluginHost/Formats/VSTProgramFile.h"

#include <algorithm>
#include <cstring>

namespace Wexel::Audio::VSTHost {

namespace {

// Seven 4-byte integers and the 28-byte name make 56. The chunk layouts end their header with a
// 4-byte chunk size: 56 + 4 = 60 and 156 + 4 = 160.
constexpr std::size_t ProgramHeaderSize = 56;
constexpr std::size_t ChunkProgramHeaderSize = 60;
constexpr std::size_t BankHeaderSize = 156;
constexpr std::size_t ChunkBankHeaderSize = 160;
constexpr std::size_t NameOffset = 28;
constexpr std::size_t NameSize = 28;

// Shifting makes the result independent of the machine's byte order: the bytes 00 00 01 02 give
// 258.
uint32_t ReadUnsigned(const uint8_t *at) {
    return (uint32_t(at[0]) << 24) | (uint32_t(at[1]) << 16) | (uint32_t(at[2]) << 8) | uint32_t(at[3]);
}

int32_t ReadInt(const uint8_t *at) {
    return static_cast<int32_t>(ReadUnsigned(at));
}

float ReadFloat(const uint8_t *at) {
    const uint32_t bits = ReadUnsigned(at);
    float value;
    // Copies the bit pattern, where a cast would convert the number: 3F 80 00 00 gives 1.0.
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// Swaps the byte order: 0x11223344 becomes 0x44332211.
uint32_t Reversed(uint32_t value) {
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

// Files written on little-endian machines by careless writers hold the magics reversed.
bool IsMagic(const uint8_t *at, int32_t magic) {
    const uint32_t value = ReadUnsigned(at);
    return value == static_cast<uint32_t>(magic) || Reversed(value) == static_cast<uint32_t>(magic);
}

void WriteInt(std::vector<uint8_t> &out, int32_t value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    out.push_back(static_cast<uint8_t>(bits >> 24));
    out.push_back(static_cast<uint8_t>(bits >> 16));
    out.push_back(static_cast<uint8_t>(bits >> 8));
    out.push_back(static_cast<uint8_t>(bits));
}

void WriteFloat(std::vector<uint8_t> &out, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    WriteInt(out, static_cast<int32_t>(bits));
}

// The name field: at most 27 characters, zero-padded to 28 bytes.
void WriteName(std::vector<uint8_t> &out, IVSTProgramsTarget &target) {
    char name[96] = {};
    target.GetProgramName(name);
    // Cuts a longer name, so that the length below is at most 27 and at least one zero byte
    // follows it.
    name[NameSize - 1] = 0;
    const std::size_t length = std::strlen(name);
    out.insert(out.end(), name, name + length);
    out.insert(out.end(), NameSize - length, 0);
}

void SetName(IVSTProgramsTarget &target, const uint8_t *at) {
    // The extra byte ends a name that fills all 28 bytes of the field without a zero.
    char name[NameSize + 1] = {};
    std::memcpy(name, at, NameSize);
    target.SetProgramName(name);
}

// Writes the first 28 bytes, which every layout shares. The readers rely on these places: the kind
// at byte 8, the version at 12 and the count at 24.
void WriteHeader(std::vector<uint8_t> &out, int32_t magic, int32_t count, IVSTProgramsTarget &target) {
    WriteInt(out, VSTProgramFileMagic::Chunk);
    WriteInt(out, 0);
    WriteInt(out, magic);
    WriteInt(out, 1);
    WriteInt(out, target.GetUniqueID());
    WriteInt(out, target.GetVersion());
    WriteInt(out, count);
}

// The image of the program selected now, 56 + 4 * count bytes long: three parameters give 68.
std::vector<uint8_t> ProgramImage(IVSTProgramsTarget &target) {
    std::vector<uint8_t> image;
    const int32_t count = std::max(0, target.GetParamsCount());
    WriteHeader(image, VSTProgramFileMagic::RegularProgram, count, target);
    WriteName(image, target);
    for (int32_t i = 0; i < count; ++i)
        WriteFloat(image, target.GetParameter(i));
    return image;
}

// Completes a chunk header with its last field, the size, and then adds the data. A null, empty or
// too large chunk is stored as size 0 without data.
void AppendChunk(std::vector<uint8_t> &out, IVSTProgramsTarget &target, bool program) {
    const void *data = nullptr;
    const std::size_t size = target.GetChunk(program, &data);
    const bool valid = data && size >= 1 && size <= INT32_MAX;
    WriteInt(out, valid ? static_cast<int32_t>(size) : 0);
    if (valid)
        out.insert(out.end(), static_cast<const uint8_t *>(data), static_cast<const uint8_t *>(data) + size);
}

// One program image at offset from the file's start; every size checked against the file.
bool ReadProgram(const uint8_t *data, std::size_t size, std::size_t offset, IVSTProgramsTarget &target) {
    // The offset is tested first, because the unsigned subtraction would wrap around for an offset
    // past the end.
    if (offset > size || size - offset < ProgramHeaderSize)
        return false;
    const uint8_t *image = data + offset;
    if (!IsMagic(image, VSTProgramFileMagic::Chunk) || !IsMagic(image + 8, VSTProgramFileMagic::RegularProgram))
        return false;
    const int32_t count = ReadInt(image + 24);
    if (count < 0)
        return false;
    // Computed in 64 bits, as four times a large count does not fit in 32.
    const uint64_t needed = ProgramHeaderSize + 4ull * static_cast<uint64_t>(count);
    if (needed > size - offset)
        return false;
    SetName(target, image + NameOffset);
    // The file and the target may differ in their parameter counts: with 10 stored and 8 in the
    // target, 8 are set; with 5 stored, the other 3 keep their values.
    const int32_t applied = std::min(count, std::max(0, target.GetParamsCount()));
    for (int32_t i = 0; i < applied; ++i)
        target.SetParameter(i, ReadFloat(image + ProgramHeaderSize + 4 * static_cast<std::size_t>(i)));
    return true;
}

bool ReadBank(const uint8_t *data, std::size_t size, IVSTProgramsTarget &target) {
    if (size < BankHeaderSize)
        return false;
    const int32_t programs = ReadInt(data + 24);
    if (programs < 0)
        return false;
    // A bank without programs is accepted and leaves the target untouched.
    if (programs == 0)
        return true;
    if (size - BankHeaderSize < ProgramHeaderSize)
        return false;
    // The first image's parameter count, at byte 156 + 24 = 180, sets the distance between all
    // images: with 3 parameters, image k starts at 156 + 68 * k.
    const int32_t params = ReadInt(data + BankHeaderSize + 24);
    if (params < 0)
        return false;
    const uint64_t imageSize = ProgramHeaderSize + 4ull * static_cast<uint64_t>(params);
    if (imageSize * static_cast<uint64_t>(programs) > size - BankHeaderSize)
        return false;
    const int32_t current = target.GetCurrentProgram();
    const int32_t applied = std::min(programs, std::max(0, target.GetProgramsCount()));
    bool read = true;
    for (int32_t k = 0; k < applied && read; ++k) {
        // The current program is left for last, so that the target ends on it with the values from
        // the file.
        if (k == current)
            continue;
        target.SelectProgram(k);
        read = ReadProgram(data, size, BankHeaderSize + static_cast<std::size_t>(k * imageSize), target);
    }
    // Also runs when the loop stopped early, so that the target does not stay on another program.
    if (current >= 0 && current < applied) {
        target.SelectProgram(current);
        ReadProgram(data, size, BankHeaderSize + static_cast<std::size_t>(current * imageSize), target);
    }
    return read;
}

bool ReadChunk(const uint8_t *data, std::size_t size, std::size_t header, bool program, IVSTProgramsTarget &target) {
    if (size < header)
        return false;
    // The size is the header's last field, at byte 56 for a program and 156 for a bank, and the
    // data follow it directly. Bytes after the chunk are ignored.
    const int32_t chunkSize = ReadInt(data + header - 4);
    if (chunkSize < 0 || static_cast<uint64_t>(chunkSize) > size - header)
        return false;
    target.SetChunk(program, data + header, chunkSize);
    // Set after the chunk, so that the name in the header is the last one given to the target. A
    // bank's header has no name to set.
    if (program)
        SetName(target, data + NameOffset);
    return true;
}

} // namespace

bool ReadVSTProgramFile(const uint8_t *data, std::size_t size, IVSTProgramsTarget &target) {
    // 28 bytes cover the shared integers read here; the reader of each kind then checks for its
    // own longer header.
    if (!data || size < 28)
        return false;
    if (!IsMagic(data, VSTProgramFileMagic::Chunk) || ReadInt(data + 12) > 1)
        return false;
    const uint8_t *kind = data + 8;
    if (IsMagic(kind, VSTProgramFileMagic::RegularProgram))
        return ReadProgram(data, size, 0, target);
    if (IsMagic(kind, VSTProgramFileMagic::ChunkProgram))
        return ReadChunk(data, size, ChunkProgramHeaderSize, true, target);
    if (IsMagic(kind, VSTProgramFileMagic::ChunkBank))
        return ReadChunk(data, size, ChunkBankHeaderSize, false, target);
    if (IsMagic(kind, VSTProgramFileMagic::RegularBank))
        return ReadBank(data, size, target);
    return false;
}

std::vector<uint8_t> WriteVSTProgramFile(IVSTProgramsTarget &target, bool bank) {
    std::vector<uint8_t> out;
    if (target.HasChunks()) {
        if (!bank) {
            WriteHeader(out, VSTProgramFileMagic::ChunkProgram, target.GetParamsCount(), target);
            WriteName(out, target);
        } else {
            WriteHeader(out, VSTProgramFileMagic::ChunkBank, target.GetProgramsCount(), target);
            // Fills bytes 28 to 155 with zeros, so that the chunk size lands at byte 156, where
            // ReadChunk looks for it.
            out.resize(BankHeaderSize, 0);
        }
        AppendChunk(out, target, !bank);
        return out;
    }
    if (!bank)
        return ProgramImage(target);
    const int32_t programs = std::max(0, target.GetProgramsCount());
    WriteHeader(out, VSTProgramFileMagic::RegularBank, programs, target);
    out.resize(BankHeaderSize, 0);
    const int32_t current = target.GetCurrentProgram();
    // Must be taken before the loop selects another program, while the target still holds the
    // current one's edits. It serves both as that program's place in the bank and as the copy
    // restored at the end.
    const std::vector<uint8_t> currentImage = ProgramImage(target);
    for (int32_t k = 0; k < programs; ++k) {
        if (k == current) {
            out.insert(out.end(), currentImage.begin(), currentImage.end());
            continue;
        }
        target.SelectProgram(k);
        const std::vector<uint8_t> image = ProgramImage(target);
        out.insert(out.end(), image.begin(), image.end());
    }
    // Switching programs lost the unsaved edits of the current one: they come back from its image.
    if (current >= 0) {
        target.SelectProgram(current);
        ReadProgram(currentImage.data(), currentImage.size(), 0, target);
    }
    return out;
}

// The last dot decides: "lead.fxb" is a bank, while "lead.fxb.bak", a path without a dot and null
// are not.
bool IsVSTBankFileName(const char *path) {
    if (!path)
        return false;
    const char *dot = std::strrchr(path, '.');
    return dot && std::strcmp(dot, ".fxb") == 0;
}

} // namespace Wexel::Audio::VSTHost
