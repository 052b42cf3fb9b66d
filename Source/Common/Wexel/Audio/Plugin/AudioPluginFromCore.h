#pragma once

#include "Wexel/Audio/DSP/MIDI/MIDIEvent.h"
#include "Wexel/Audio/Plugin/AudioPlugin.h"
#include "Wexel/Audio/Plugin/AudioProcessor.h"
#include "Wexel/Audio/Plugin/MIDICCMessage.h"
#include "Wexel/Audio/Plugin/PluginEditor.h"
#include "Wexel/Core/Containers/OwnedCollection.h"
#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Ownership/Ownership.h"
#include "Wexel/DataModel/DSP/FilterSetup.h"
#include "Wexel/DataModel/Objects/CaptureParam.h"

namespace Wexel::Audio::MIDI {
class IMIDITarget;
}

namespace Wexel::Audio::Plugin {

class CAudioPluginInternalsBase;
struct CPluginDefinition;

// A product's plug-in definition (DSP core, optional editor, descriptions, settings) as a complete
// plug-in without any plug-in format around it, so that the code driving hosted plug-ins can drive
// a framework product directly.
class CAudioPluginFromCore : public IAudioPlugin {
public:
    // The audio side: owns the plug-in's parameters and output values as capture objects, connects
    // them to the internals as a format wrapper's adapters would, and runs blocks through them.
    class CAudioProcessor : public IAudioProcessor {
    public:
        // Connects the internals, then loads the default preset.
        explicit CAudioProcessor(CAudioPluginInternalsBase &internals);
        CAudioProcessor(const CAudioProcessor &) = delete;
        CAudioProcessor &operator=(const CAudioProcessor &) = delete;
        // Shuts the internals down.
        ~CAudioProcessor() override;

        const DSP::IProcessInfo *GetProcessInfo() const override;
        const DSP::IIOConfiguration *GetCurrentIOConfiguration() const override;
        int32_t GetTailLength() const override;
        int32_t GetLatency() const override;
        // The set-up is kept with its reset flag cleared, so that Start does not load the default
        // preset again.
        void Prepare(double sampleRate, const DSP::CFilterSetup &setup) override;
        void Start() override;
        void Process(const DSP::CProcessContext &context) override;
        void Reset() override;
        void Stop() override;
        // One edit gesture, leaving a parameter that an editor holds captured.
        void SetBypass(bool bypass) override;
        bool IsBypassed() const override;
        const CConstParameters &GetParameters() const override { return m_parameters; }
        CParameters &GetParameters() override { return m_parameters; }
        void SetParameterValue(int index, double value) override;

    private:
        using CParams =
            CoreUtilities::TOwnedCollection<DataModel::Objects::CCaptureParam, DataModel::Objects::ICaptureParam>;

        // A window over the parameters, seen through interface I.
        template <class I> class TParameterRange : public Containers::IVector<I> {
        public:
            TParameterRange(CParams &parameters, int offset, int count)
                : m_parameters(parameters), m_offset(offset), m_count(count) {}
            int GetCount() const override { return m_count; }
            const I &GetAt(int index) const override { return m_parameters[m_offset + index]; }
            I &GetAt(int index) override { return m_parameters[m_offset + index]; }

        private:
            CParams &m_parameters;
            int m_offset;
            int m_count;
        };

        void CopyOutputValues();
        // Under the DSP lock the DSP updates and the output values are copied; then the internals
        // publish the other outputs, and with a MIDI target the output values due as control
        // changes are sent.
        void RefreshOutputs(MIDI::IMIDITarget *midiOutput);
        bool IsBlockSilent(const DSP::CProcessContext &context) const;

        CAudioPluginInternalsBase &m_internals;
        CParams m_parameters;
        TParameterRange<DataModel::Objects::ICaptureParam> m_inputParameters;
        TParameterRange<DataModel::Objects::IConstCaptureParam> m_outputParameters;
        Core::TCommand<CAudioProcessor> m_outputsChangedCommand{this, &CAudioProcessor::CopyOutputValues};
        double m_sampleRate = 0.0;
        DSP::CFilterSetup m_setup{true, -1, 2, -1, -1, -1};
        CMIDICCMessage m_ccMessage;
        MIDI::CMIDIEvent m_midiEvent;
    };

    // Without internals, shared internals of the configuration name are made from the definition;
    // internals handed in are owned from now on. The editor presents the internals' GUI, if any.
    CAudioPluginFromCore(const char *configurationName, const CPluginDefinition &definition,
                         CAudioPluginInternalsBase *internals = nullptr);
    CAudioPluginFromCore(const CAudioPluginFromCore &) = delete;
    CAudioPluginFromCore &operator=(const CAudioPluginFromCore &) = delete;
    // The editor goes first, then the processor (which shuts the internals down), then the internals.
    ~CAudioPluginFromCore() override;

    const DSP::IConstFilterProductInfo &GetProductInfo() const override;
    IAudioProcessor &GetAudioProcessor() override { return m_processor; }
    IPluginEditor *GetEditor() override { return m_editor.Get(); }
    // The factory presets.
    Containers::IVector<IPreset> &GetPresets() override;
    System::IFileLoader *GetPresetFileLoader() override { return nullptr; }
    System::IFileSaver *GetPresetFileSaver() override { return nullptr; }

    bool SerializeTo(Serialization::IWriteDataStream &stream) const override;
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;

    CAudioPluginInternalsBase &GetInternals() { return *m_internals; }

private:
    Core::TOwnership<CAudioPluginInternalsBase> m_internals;
    CAudioProcessor m_processor;
    Core::TOwnership<CPluginEditor> m_editor;
};

} // namespace Wexel::Audio::Plugin
