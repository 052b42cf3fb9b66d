#pragma once

#include "Platform/VST3/AudioProcessor.h"
#include "Platform/VST3/Component.h"
#include "Platform/VST3/EditController.h"
#include "Platform/VST3/FUID.h"
#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/Audio/Plugin/AudioPlugin.h"
#include "Wexel/Audio/PluginHost/PluginRestoreFailure.h"
#include "Wexel/Audio/PluginHost/VST3/VST3Module.h"
#include "Wexel/Audio/PluginHost/VST3/VST3Preset.h"
#include "Wexel/Audio/PluginHost/VST3/VST3PresetFile.h"
#include "Wexel/Core/Containers/String.h"

#include <memory>
#include <string>
#include <vector>

namespace Steinberg {
class MemoryStream;
}

namespace Wexel::Core {
class IMessageLog;
}

namespace Wexel::Audio::VST3Host {

class CVST3AudioProcessor;
class CVST3ComponentHandler;
class CVST3EditorAdapter;
class CVST3HostApplication;

// One class of a VST3 module run as a framework plug-in: its component and controller created,
// initialised with the host application, connected and handed the component's state; its
// parameters, presets, processor and editor. It owns the loaded module.
class CVST3PluginAdapter : public Plugin::IAudioPlugin, public PluginHost::CPluginRestoreFailure {
public:
    CVST3PluginAdapter(const CVST3PluginAdapter &) = delete;
    CVST3PluginAdapter &operator=(const CVST3PluginAdapter &) = delete;
    // Disconnects, terminates and releases the plug-in's objects, then unloads the module.
    ~CVST3PluginAdapter() override;

    const DSP::IConstFilterProductInfo &GetProductInfo() const override { return m_productInfo; }
    Plugin::IAudioProcessor &GetAudioProcessor() override;
    Plugin::IPluginEditor *GetEditor() override;
    Containers::IVector<Plugin::IPreset> &GetPresets() override { return m_presets; }
    System::IFileLoader *GetPresetFileLoader() override { return &m_presetFile; }
    System::IFileSaver *GetPresetFileSaver() override { return &m_presetFile; }

    // The plug-in's state: "version" 1, "bypassed", the component's state as "chunk" and, with a
    // controller, the controller's as "controllerChunk". True when all of it was written; a state
    // the plug-in gives none of, or throws at, is not written.
    bool SerializeTo(Serialization::IWriteDataStream &stream) const override;
    // Hands the stored states to the plug-in; true when "version", "bypassed" and "chunk" were
    // there, or on a differential stream, and the plug-in took every state it was handed. A state
    // the plug-in refuses, or an exception it throws while it takes one, ends the read there, and
    // GetRestoreFailure says why.
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;

    const Steinberg::FUID &GetClassId() const { return m_classId; }
    Steinberg::Vst::IComponent *GetComponent() const { return m_component; }
    // Null when the plug-in has no controller.
    Steinberg::Vst::IEditController *GetController() const { return m_controller; }

private:
    friend CVST3PluginAdapter *CreateVST3PluginAdapter(const char *, const Steinberg::FUID &, Core::IMessageLog *);

    // Makes the adapter of the class from the loaded module; null, with the reason in the log, when
    // the plug-in refuses or throws, with what it initialised terminated. Only the plug-in's calls
    // are guarded: the host's own failures go on.
    static CVST3PluginAdapter *Make(std::unique_ptr<CVST3Module> module, const char *modulePath,
                                    const Steinberg::FUID &classId, Core::IMessageLog *log);
    // Takes the loaded module, and over the references to the initialised component and controller,
    // which the teardown terminates and releases.
    CVST3PluginAdapter(std::unique_ptr<CVST3Module> module, Steinberg::Vst::IComponent *component,
                       Steinberg::Vst::IEditController *controller, bool controllerIsComponent,
                       CVST3HostApplication *hostApplication, const Steinberg::FUID &classId,
                       const DSP::CFilterProductInfo &productInfo);
    // The plug-in's calls that wire it to the host: the connection, the component's state handed to
    // the controller, the processor, the component handler, the editor and the presets. The teardown
    // undoes what was done of it when it throws.
    void Wire(Steinberg::Vst::IAudioProcessor *processor);

    // Hands the stored bypass state (null: none), component state and controller state to the
    // plug-in, in that order; false at the first one it refuses or throws at.
    bool TakeStoredState(const Serialization::IReadDataStream &stream, const bool *bypassed,
                         Steinberg::MemoryStream *state);

    DSP::CFilterProductInfo m_productInfo;
    std::unique_ptr<CVST3Module> m_module;
    Steinberg::Vst::IComponent *m_component;
    Steinberg::Vst::IEditController *m_controller;
    // The component answered as its own controller: initialised and terminated as the component.
    bool m_controllerIsComponent;
    bool m_connected = false;
    std::unique_ptr<CVST3AudioProcessor> m_processor;
    CVST3EditorAdapter *m_editor = nullptr;
    CVST3HostApplication *m_hostApplication;
    CVST3ComponentHandler *m_componentHandler = nullptr;
    CVST3Presets m_presets;
    CVST3PresetFile m_presetFile;
    Steinberg::FUID m_classId;
};

// The module's classes of the category "Audio Module Class", in the factory's order.
struct CVST3ModuleClass {
    Steinberg::FUID classId;
    Core::CString name;
};

// A new adapter of the module's class, owned by the caller; null, with the reason in the log (when
// given) and the module unloaded, when the module or the class cannot be used. The module is a
// ".vst3" library or a bundle folder.
CVST3PluginAdapter *CreateVST3PluginAdapter(const char *modulePath, const Steinberg::FUID &classId,
                                            Core::IMessageLog *log = nullptr);
// Empty, with the reason in the log, when the module cannot be loaded.
std::vector<CVST3ModuleClass> GetVST3ModuleClasses(const char *modulePath, Core::IMessageLog *log = nullptr);

} // namespace Wexel::Audio::VST3Host
