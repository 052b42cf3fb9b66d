/*
 * Loads and saves program and bank files by standing between the file format code and the plug-in.
 * The format functions drive this object through its target interface, and those calls become
 * dispatcher calls or accesses to the effect record. Both directions pass through a complete byte
 * buffer in memory, so the format code never handles the file itself.
 */
#include "Wexel/Audio/PluginHost/VST/VSTPresetFile.h"

#include "Platform/VST2/Opcodes.h"
#include "Wexel/Audio/PluginHost/VST/VSTChunk.h"
#include "Wexel/Core/System/Files/AtomicFile.h"
#include "Wexel/Core/System/Files/FileSystem.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace Wexel::Audio::VSTHost {

namespace {

// Files beyond this size are no program or bank of any plug-in we know.
constexpr long MaxFileSize = 256L * 1024 * 1024;

} // namespace

CVSTPresetFile::CVSTPresetFile(VST2::Effect *effect) : m_effect(effect) {
    std::unique_ptr<char[]> documents(System::GetUserDocumentsFolder());
    // Without a documents folder the default stays an empty string.
    if (documents)
        m_defaultFolder = documents.get();
}

const char *CVSTPresetFile::GetFileFilter() const {
    return "*.fxp;*.fxb";
}

bool CVSTPresetFile::HasChunks() const {
    return (m_effect->flags & VST2::EffectFlags::ProgramChunks) != 0;
}

int32_t CVSTPresetFile::GetCurrentProgram() {
    return static_cast<int32_t>(m_effect->dispatcher(m_effect, VST2::EffectOpcode::GetProgram, 0, 0, nullptr, 0.0f));
}

void CVSTPresetFile::SelectProgram(int32_t index) {
    m_effect->dispatcher(m_effect, VST2::EffectOpcode::SetProgram, 0, index, nullptr, 0.0f);
}

void CVSTPresetFile::GetProgramName(char *name) {
    m_effect->dispatcher(m_effect, VST2::EffectOpcode::GetProgramName, 0, 0, name, 0.0f);
    // Callers must supply at least 96 bytes, as the terminator goes to the last of them whatever
    // the name's length.
    name[95] = 0;
}

void CVSTPresetFile::SetProgramName(const char *name) {
    m_effect->dispatcher(m_effect, VST2::EffectOpcode::SetProgramName, 0, 0, const_cast<char *>(name), 0.0f);
}

std::size_t CVSTPresetFile::GetChunk(bool program, const void **data) {
    const CVSTChunk chunk = GetVSTChunk(m_effect, program);
    // Stays set until the next Save, so a good chunk after a refused one cannot hide the refusal.
    m_chunkRefused = m_chunkRefused || chunk.fault;
    *data = chunk.data;
    return chunk.size;
}

void CVSTPresetFile::SetChunk(bool program, const void *data, int32_t size) {
    m_effect->dispatcher(m_effect, VST2::EffectOpcode::SetChunk, program ? 1 : 0, size, const_cast<void *>(data), 0.0f);
}

bool CVSTPresetFile::Load(const char *path) {
    FILE *file = path ? std::fopen(path, "rb") : nullptr;
    if (!file)
        return false;
    std::vector<uint8_t> bytes;
    bool read = false;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long size = std::ftell(file);
        // An empty file and ftell's -1 both fail the first test, and the upper limit is checked
        // before the buffer is allocated.
        if (size > 0 && size <= MaxFileSize && std::fseek(file, 0, SEEK_SET) == 0) {
            bytes.resize(static_cast<std::size_t>(size));
            read = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
        }
    }
    std::fclose(file);
    return read && ReadVSTProgramFile(bytes.data(), bytes.size(), *this);
}

bool CVSTPresetFile::Save(const char *path) {
    if (!path)
        return false;
    m_chunkRefused = false;
    const std::vector<uint8_t> bytes = WriteVSTProgramFile(*this, IsVSTBankFileName(path));
    // The flag is how a refusal inside the writer gets here. Checking it before the write leaves
    // an existing file at the path untouched.
    if (m_chunkRefused)
        return false;
    return System::WriteFileAtomically(
        path, [&bytes](std::FILE *file) { return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size(); });
}

} // namespace Wexel::Audio::VSTHost
