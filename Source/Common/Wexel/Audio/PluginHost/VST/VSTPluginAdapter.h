#pragma once

#include "Platform/VST2/Effect.h"
#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/Audio/Plugin/AudioPlugin.h"
#include "Wexel/Audio/PluginHost/PluginRestoreFailure.h"
#include "Wexel/Audio/PluginHost/VST/VSTAudioProcessor.h"
#include "Wexel/Audio/PluginHost/VST/VSTEditorAdapter.h"
#include "Wexel/Audio/PluginHost/VST/VSTPreset.h"

#include <atomic>
#include <cstdint>
#include <memory>

struct HINSTANCE__;

namespace Wexel::Audio::VSTHost {

class CVSTPresetFile;

// One plug-in of a VST 2 module as a framework plug-in: its description, audio processor,
// editor, programs as presets, program and bank files, and its state. It owns the module and the
// plug-in, which stays open from construction to teardown, and finds itself from the host
// callback through the effect record's first host field.
class CVSTPluginAdapter : public virtual Plugin::IAudioPlugin, public PluginHost::CPluginRestoreFailure {
public:
    // Takes over the record (opened here) and the module (freed by the teardown); the fallback
    // name stands for a plug-in that gives none.
    CVSTPluginAdapter(VST2::Effect *effect, HINSTANCE__ *module, const char *fallbackName);
    CVSTPluginAdapter(const CVSTPluginAdapter &) = delete;
    CVSTPluginAdapter &operator=(const CVSTPluginAdapter &) = delete;
    // Closes the editor and the plug-in, then frees the module.
    ~CVSTPluginAdapter() override;

    const DSP::IConstFilterProductInfo &GetProductInfo() const override { return m_productInfo; }
    Plugin::IAudioProcessor &GetAudioProcessor() override { return *m_processor; }
    Plugin::IPluginEditor *GetEditor() override { return m_editor.get(); }
    Containers::IVector<Plugin::IPreset> &GetPresets() override { return *m_presets; }
    System::IFileLoader *GetPresetFileLoader() override;
    System::IFileSaver *GetPresetFileSaver() override;

    // "version" 2, "bypassed", "uniqueID", the bank chunk or every parameter value, the program.
    bool SerializeTo(Serialization::IWriteDataStream &stream) const override;
    // Refuses, after taking only the bypass state, a state of another plug-in. An exception the
    // plug-in throws while it takes the state ends the read there: false, and GetRestoreFailure
    // says where.
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;

    // For the host callback.
    static CVSTPluginAdapter *FromEffect(VST2::Effect *effect);
    bool IsOpen() const { return m_open.load(); }
    CVSTAudioProcessor &GetProcessor() { return *m_processor; }
    CVSTEditorAdapter *GetEditorAdapter() { return m_editor.get(); }
    VST2::Effect &GetEffect() { return *m_effect; }
    int32_t GetStateVersion() const { return m_stateVersion; }

private:
    VST2::IntPtr Dispatch(int32_t opcode, int32_t index = 0, VST2::IntPtr value = 0, void *ptr = nullptr,
                          float opt = 0.0f) const;

    std::atomic<bool> m_open{false};
    DSP::CFilterProductInfo m_productInfo{"", "", "", "", "", DSP::CFilterProductInfo::UnspecifiedCategory, ""};
    HINSTANCE__ *m_module;
    VST2::Effect *m_effect;
    std::unique_ptr<CVSTAudioProcessor> m_processor;
    std::unique_ptr<CVSTEditorAdapter> m_editor;
    int32_t m_stateVersion = 2;
    std::unique_ptr<CVSTPresets> m_presets;
    std::unique_ptr<CVSTPresetFile> m_presetFile;
};

} // namespace Wexel::Audio::VSTHost
