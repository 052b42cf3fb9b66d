#pragma once

#include "Wexel/Audio/Plugin/Preset.h"
#include "Wexel/Core/Containers/String.h"

namespace Wexel::Audio::Plugin {

class IPresetTarget;

// A preset file (".preset") found in a preset folder, listed under its file name without the
// extension and numbered by its place in the plug-in's program list.
class CXMLPresetFile : public IPreset {
public:
    CXMLPresetFile() = default;
    CXMLPresetFile(int programIndex, const char *path, IPresetTarget *target);

    // Only the last extension goes: "Warm Drive.alt.preset" is listed as "Warm Drive.alt".
    void SetFile(int programIndex, const char *path);
    // Not owned.
    void SetInternals(IPresetTarget *target) { m_target = target; }

    const char *GetName() const override { return m_name.GetCString(); }
    // Loads the file as its program; false, with the program unchanged, without a plug-in or when
    // the file does not load.
    bool Apply() override;

    const char *GetPath() const { return m_path.GetCString(); }
    int GetProgramIndex() const { return m_programIndex; }

private:
    Core::CString m_path;
    Core::CString m_name;
    int m_programIndex = -1;
    IPresetTarget *m_target = nullptr;
};

} // namespace Wexel::Audio::Plugin
