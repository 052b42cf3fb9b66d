#pragma once

#include "Wexel/Core/Containers/Vector.h"
#include "Wexel/DataModel/CaptureObject.h"

namespace Wexel::Audio::DSP {
class ILegacyPresets;
}

namespace Wexel::Audio::Plugin {

// What the preset list entries need of the plug-in instance they apply to (the plug-in internals).
class IPresetTarget {
public:
    // Makes the global preset index the current program: its name, its bank, the presets-changed event.
    virtual void SelectProgram(int index) = 0;
    // Reads a preset file into the instance; false when it could not be loaded.
    virtual bool LoadPresetFile(const char *path) = 0;
    // Reads a preset file into the instance as the program of the global index: the program (its
    // name, its bank) is selected as the file is read. False, with the instance and its program as
    // they were, when the file could not be loaded.
    virtual bool LoadProgramFile(int index, const char *path) = 0;
    // The DSP's built-in presets (empty when it has none).
    virtual const DSP::ILegacyPresets &GetLegacyPresets() const = 0;
    // The plug-in's input parameters, "Bypass" first and then the DSP's in order; null until connected.
    virtual Containers::IVector<DataModel::Objects::ICaptureParam> *GetInputParams() = 0;
    virtual ~IPresetTarget() = default;
};

} // namespace Wexel::Audio::Plugin
