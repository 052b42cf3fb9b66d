#pragma once

#include "Wexel/Audio/Plugin/Preset.h"
#include "Wexel/Core/Containers/Vector.h"
#include "Wexel/Core/Serialization/Serializable.h"

namespace Wexel::System {
class IFileLoader;
class IFileSaver;
} // namespace Wexel::System

namespace Wexel::Audio::DSP {
class IConstFilterProductInfo;
}

namespace Wexel::Audio::Plugin {

class IAudioProcessor;
class IPluginEditor;

// A complete plug-in as the framework's hosting code drives it, whether a framework product or a
// hosted VST plug-in: its description, audio processor, editor, presets and state.
class IAudioPlugin : public virtual Serialization::ISerializable {
public:
    virtual const DSP::IConstFilterProductInfo &GetProductInfo() const = 0;
    virtual IAudioProcessor &GetAudioProcessor() = 0;
    // Null when the plug-in has no editor.
    virtual IPluginEditor *GetEditor() = 0;
    virtual Containers::IVector<IPreset> &GetPresets() = 0;
    // The plug-in's own preset files, when it has a format of its own; null otherwise.
    virtual System::IFileLoader *GetPresetFileLoader() = 0;
    virtual System::IFileSaver *GetPresetFileSaver() = 0;
};

} // namespace Wexel::Audio::Plugin
