#pragma once

#include "Platform/VST2/Effect.h"
#include "Wexel/Audio/PluginHost/Formats/VSTProgramFile.h"
#include "Wexel/Core/System/Files/FileLoader.h"
#include "Wexel/Core/System/Files/FileSaver.h"

#include <string>

namespace Wexel::Audio::VSTHost {

// A hosted VST 2 plug-in's programs in program (".fxp") and bank (".fxb") files, offered to the
// preset commands as a file loader and saver.
class CVSTPresetFile : public virtual System::IFileLoader,
                       public virtual System::IFileSaver,
                       private IVSTProgramsTarget {
public:
    explicit CVSTPresetFile(VST2::Effect *effect);

    // "*.fxp;*.fxb"
    const char *GetFileFilter() const override;
    // The user's documents folder.
    const char *GetDefaultFolder() const override { return m_defaultFolder.c_str(); }
    // False for an unreadable file and for every file the format's reader refuses.
    bool Load(const char *path) override;
    // A bank when the extension is exactly ".fxb", else a program; false when the file could not
    // be written whole, and false without a file when the plug-in's chunk is refused (GetVSTChunk).
    bool Save(const char *path) override;

private:
    int32_t GetUniqueID() const override { return m_effect->uniqueID; }
    int32_t GetVersion() const override { return m_effect->version; }
    int32_t GetParamsCount() const override { return m_effect->numParams; }
    int32_t GetProgramsCount() const override { return m_effect->numPrograms; }
    bool HasChunks() const override;
    int32_t GetCurrentProgram() override;
    void SelectProgram(int32_t index) override;
    void GetProgramName(char *name) override;
    void SetProgramName(const char *name) override;
    float GetParameter(int32_t index) override { return m_effect->getParameter(m_effect, index); }
    void SetParameter(int32_t index, float value) override { m_effect->setParameter(m_effect, index, value); }
    std::size_t GetChunk(bool program, const void **data) override;
    void SetChunk(bool program, const void *data, int32_t size) override;

    VST2::Effect *m_effect;
    std::string m_defaultFolder;
    // Set when GetChunk refused the plug-in's answer.
    bool m_chunkRefused = false;
};

} // namespace Wexel::Audio::VSTHost
