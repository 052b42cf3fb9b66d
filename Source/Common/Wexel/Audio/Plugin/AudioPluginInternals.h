#pragma once

#include "Wexel/Audio/DSP/AudioInit.h"
#include "Wexel/Audio/DSP/FilterBypassManager.h"
#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/Audio/DSP/FilterPropertiesVariations.h"
#include "Wexel/Audio/DSP/OutputDataSync.h"
#include "Wexel/Audio/Plugin/AudioPluginConfig.h"
#include "Wexel/Audio/Plugin/AudioPluginModel.h"
#include "Wexel/Audio/Plugin/CaptureObjectFactories.h"
#include "Wexel/Audio/Plugin/CountedPluginGUI.h"
#include "Wexel/Audio/Plugin/DisplayReaders.h"
#include "Wexel/Audio/Plugin/GUIConnections.h"
#include "Wexel/Audio/Plugin/MIDIController.h"
#include "Wexel/Audio/Plugin/PackageInfo.h"
#include "Wexel/Audio/Plugin/PluginDefinition.h"
#include "Wexel/Audio/Plugin/PluginParamInfos.h"
#include "Wexel/Audio/Plugin/PresetsManager.h"
#include "Wexel/Audio/Plugin/SecondaryOutputParams.h"
#include "Wexel/Core/Containers/String.h"
#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/Value.h"
#include "Wexel/Core/Ownership/Ownership.h"
#include "Wexel/Core/Serialization/IncrementalHistoryManager.h"
#include "Wexel/Core/System/Sync/CriticalSection.h"
#include "Wexel/Core/System/Sync/LockableBool.h"
#include "Wexel/Core/System/Sync/MTEventProvider.h"
#include "Wexel/Core/System/Threads/MessageLoop.h"
#include "Wexel/DataModel/DSP/FilterSetup.h"

#include <atomic>
#include <vector>

namespace Wexel::Audio::MIDI {
class IConstMIDIEvent;
class IMIDIEvent;
} // namespace Wexel::Audio::MIDI

namespace Wexel::Audio::Plugin {

class IPluginGUI;

// The layout and rate the DSP was last prepared for, as custom-property values and the editor see it.
struct CPluginProcessInfo {
    double sampleRate = 0.0;
    int maxBlockSize = 0;
    int inputChannels = 0;
    int outputChannels = 0;
    int inputBuses = 0;
    int outputBuses = 0;
};

// One plug-in instance around the product's DSP: its input and output objects as the editor and
// the host reach them, the parameter snapshot handed to the DSP at each block, the output refresh,
// the state chunk, MIDI control and program change, the undo history and a worker thread with the
// instance's timers. The format wrapper constructs it, connects its parameter adapters, prepares
// it, runs blocks through it and shuts it down.
//
// Locks, always taken in this order: processing, then input objects or output objects, then the
// DSP, then a factory's own. The presets lock is taken with no other held. All are re-entrant.
class CAudioPluginInternalsBase : public CPresetsManager, public virtual Serialization::ISerializable {
public:
    using IStaticSettings = IAudioPluginStaticSettings;

    // Takes the definition's DSP and editor; the static settings are shared and not owned.
    CAudioPluginInternalsBase(const CPluginDefinition &definition, IStaticSettings &staticSettings);
    CAudioPluginInternalsBase(const CAudioPluginInternalsBase &) = delete;
    CAudioPluginInternalsBase &operator=(const CAudioPluginInternalsBase &) = delete;
    ~CAudioPluginInternalsBase() override;

    // The wrapper's parameter adapters ("Bypass" first, then the DSP's inputs; the DSP's outputs),
    // a command run when any input object changes (may be null) and one run after each idle
    // update of the output parameters. None is owned.
    void Connect(CInputParams *inputParams, COutputParams *outputParams, Core::ICommand *changeCommand,
                 Core::ICommand *outputCommand);
    // Stops the timers and the worker thread, disconnects the editor and the model and deletes the
    // DSP. Once only.
    void Shutdown();
    bool IsShutDown() const { return m_shutDown; }

    // Block processing, on the host's streaming thread. For each block: LockProcessing,
    // GetChangedProperties, the DSP between LockDSP and UnlockDSP, AfterProcess, UnlockProcessing.
    bool Prepare(double sampleRate, const DSP::CFilterSetup &setup);
    // Also tells a DSP with display outputs (DSP::IDisplayOutputs) whether anything reads them,
    // when that changed since the last block.
    void LockProcessing();
    void UnlockProcessing();
    // The same section for a wrapper's state changes that must not overlap a block (preparing,
    // releasing, restoring a state), without marking the host as running.
    System::CCriticalSection &GetProcessingSection() { return m_processingLock; }
    // The input values to hand to the DSP for a block of samplesCount samples, ramped across it;
    // null when nothing changed.
    const DSP::IConstFilterPropertiesVariations *GetChangedProperties(int samplesCount);
    // The block's changes for a wrapper that adds ramps of its own (host automation) after
    // GetChangedProperties: from now on they are the block's changes, swapped by AfterProcess.
    DSP::CFilterPropertiesVariations &TakeBlockVariations();
    void LockDSP();
    void UnlockDSP();
    void AfterProcess(int samplesCount);
    DSP::IOutputDataSync &GetOutputsRefreshClock();
    // Publishes the DSP's secondary outputs and changed output objects; false when the output
    // objects were busy and the refresh was skipped (never when forced).
    bool UpdateOutputs(bool force);
    // Set by whoever had UpdateOutputs skip: the next block or idle tick retries.
    bool IsRefreshPending() const { return m_refreshPending; }
    void SetRefreshPending(bool pending) { m_refreshPending = pending; }

    // The state chunk.
    bool SerializeTo(Serialization::IWriteDataStream &stream) const override { return WriteState(stream); }
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override { return ReadState(stream); }
    bool WriteState(Serialization::IWriteDataStream &stream) const override;
    // A full stream that holds no value of a state chunk (the version aside) is refused and
    // changes nothing.
    bool ReadState(const Serialization::IReadDataStream &stream) override;
    // Writes nothing, successfully, when the product does not persist its state.
    bool WriteStateIfPersisted(Serialization::IWriteDataStream &stream) const;

    // MIDI. HandleMIDIEvent runs on the thread that delivers MIDI: it notes bank selects and
    // program changes for the worker thread and moves the parameters mapped to a control change;
    // true for a control change the parameters could take, with the message filled in.
    bool HandleMIDIEvent(const MIDI::IConstMIDIEvent &event, IMIDICCMessage &message);
    // Fills a control change for output parameter index when its value moved since last sent.
    bool GetOutputMIDIEvent(int index, MIDI::IMIDIEvent &event);
    int GetOutputMIDIValue(int index, double value) const;

    // Every input parameter (the bypass included), string, curve, surface and custom property to
    // its default.
    void ResetToDefaults() override;
    bool IsStatePersisted() const override { return m_settings.persistState; }
    const IAudioPluginDataPath &GetFilePaths() const override { return m_staticSettings.GetFilePaths(); }
    const DSP::ILegacyPresets &GetLegacyPresets() const override;

    const DSP::IConstFilterProductInfo &GetProductInfo() const;
    DSP::IFilter *GetDSP() const { return m_dsp.Get(); }
    // The editor, counted among the display readers while it is open and shown; null without one.
    IPluginGUI *GetGUI() const { return m_countedGUI.Get(); }
    // Who reads the outputs: the editor above, and whatever the wrapper adds (a host reading output
    // parameters). A DSP with display outputs computes them only while there is a reader; it is told
    // at the next block. There is none after construction.
    CDisplayReaders &GetDisplayReaders() { return m_displayReaders; }
    DSP::CFilterBypassManager &GetBypassManager() { return m_bypassManager; }
    const CPluginParamInfos &GetInputParamInfos() const { return *m_inputParamInfos; }
    // Until Shutdown.
    const DSP::CParamInfos &GetOutputParamInfos() const;
    CInputParams *GetInputParams() override { return m_inputParams; }
    CMIDIController &GetMIDIController() { return m_midiController; }
    IPluginGUIConnections &GetGUIConnections() { return m_connections; }
    IAudioPluginModel &GetModel() { return m_model; }
    Serialization::CIncrementalHistoryManager &GetHistoryManager() { return m_historyManager; }
    IStaticSettings &GetStaticSettings() const { return m_staticSettings; }
    const CPluginSettings &GetPluginSettings() const { return m_settings; }
    CPluginProcessInfo GetProcessInfo() const;
    // The same as the audio set-up handed to custom-property values.
    DSP::AudioInitConfig GetAudioInitConfig() const;
    // Notified when an input object, the editor's state or the model changes.
    Core::IEventProvider &GetStateChangedEvent() { return m_stateChangedEvent; }
    bool IsPrepared() const { return m_prepared; }
    bool HasRefreshTimer() const { return m_hasRefreshTimer; }

    CInputStringFactories &GetInputStrings() { return m_inputStrings; }
    CInputCurveFactories &GetInputCurves() { return m_inputCurves; }
    CInputSurfaceFactories &GetInputSurfaces() { return m_inputSurfaces; }
    CInputCustomPropertyFactories &GetInputCustomProperties() { return m_inputCustomProperties; }
    CSecondaryOutputParams &GetSecondaryOutputParams() { return m_secondaryOutputs; }
    COutputStringFactories &GetOutputStrings() { return m_outputStrings; }
    COutputCurveFactories &GetOutputCurves() { return m_outputCurves; }
    COutputSurfaceFactories &GetOutputSurfaces() { return m_outputSurfaces; }
    COutputCustomPropertyFactories &GetOutputCustomProperties() { return m_outputCustomProperties; }

protected:
    CAudioPluginDefaultSettings &GetDefaultSettings() const { return m_staticSettings.GetDefaultSettings(); }

private:
    bool HasInputObjects() const;
    bool HasOutputObjects() const;
    void ApplySnapshot();
    void UpdateDisplayConnection();
    void PublishLayout(const DSP::CFilterSetup &setup);
    void ResetOutputCCCache();
    void DetachOutputFactories();
    void ResetInputObjectsToDefaults();
    void ResetCustomPropertiesToDefaults();
    void InitCustomPropertyValues();
    void DisconnectCustomPropertyValues();
    template <class F> void ForEachInputFactory(F &&function);
    void PurgeInputFactories(bool customProperties);

    // Worker-thread and listener commands.
    void OnRefreshTimer();
    void OnProgramChangeTimer();
    void OnWatchdog();
    void OnEditorTick();
    void OnInputObjectChanged();
    void OnInputCCSettingsChanged();
    void OnOutputCCSettingsChanged();
    void OnOutputRefreshRateChanged();
    void RunPendingProgramChange();
    void IdleOutputRefresh();

    Core::TOwnership<DSP::IFilter> m_dsp;
    Core::TOwnership<IPluginGUI> m_gui;
    CDisplayReaders m_displayReaders;
    Core::TOwnership<CCountedPluginGUI> m_countedGUI;
    // What the DSP was last told: a DSP's display outputs are computed from its construction on.
    bool m_displayConnected = true;
    DSP::CFilterBypassManager m_bypassManager;
    Core::TOwnership<CPluginParamInfos> m_inputParamInfos;
    CGUIConnections m_connections;
    CAudioPluginModel m_model;
    Core::TOwnership<DSP::CFilterProductInfo> m_productInfo;
    CMIDIController m_midiController;
    Core::TValue<bool, System::CMTEventProvider> m_defaultInputCC{true};
    Core::TValue<bool, System::CMTEventProvider> m_defaultOutputCC{true};
    Core::TValue<int, System::CMTEventProvider> m_inputChannels{0};
    Core::TValue<int, System::CMTEventProvider> m_outputChannels{0};
    Core::TValue<int, System::CMTEventProvider> m_inputBuses{0};
    Core::TValue<int, System::CMTEventProvider> m_outputBuses{0};
    Core::TValue<double, System::CMTEventProvider> m_sampleRate{0.0};
    Core::TValue<double, System::CMTEventProvider> m_maxBlockSize{0.0};
    std::vector<int> m_outputCCCache;
    int m_bankMSB = -1;
    int m_bankLSB = -1;
    int m_programNumber = -1;
    std::atomic<int> m_programChangePending{0};
    std::atomic<int> m_bankSelectReceived{0};
    Serialization::CIncrementalHistoryManager m_historyManager;
    IStaticSettings &m_staticSettings;
    DSP::CFilterPropertiesVariations m_variations;
    bool m_refreshPending = false;
    CPackageInfo m_packageInfo;
    bool m_hasPackageInfo = false;

    System::CCriticalSection m_inputObjectsLock;
    mutable System::CCriticalSection m_dspLock;
    System::CCriticalSection m_outputObjectsLock;
    bool m_useDSPLock = false;

    CInputStringFactories m_inputStrings;
    CInputCurveFactories m_inputCurves;
    CInputSurfaceFactories m_inputSurfaces;
    CInputCustomPropertyFactories m_inputCustomProperties;
    CSecondaryOutputParams m_secondaryOutputs;
    COutputStringFactories m_outputStrings;
    COutputCurveFactories m_outputCurves;
    COutputSurfaceFactories m_outputSurfaces;
    COutputCustomPropertyFactories m_outputCustomProperties;

    Core::TCommand<CAudioPluginInternalsBase> m_inputCCSettingsListener{
        this, &CAudioPluginInternalsBase::OnInputCCSettingsChanged};
    Core::TCommand<CAudioPluginInternalsBase> m_outputCCSettingsListener{
        this, &CAudioPluginInternalsBase::OnOutputCCSettingsChanged};
    Core::TCommand<CAudioPluginInternalsBase> m_refreshRateListener{
        this, &CAudioPluginInternalsBase::OnOutputRefreshRateChanged};
    Core::ICommand *m_changeCommand = nullptr;
    DSP::COutputDataSync m_outputDataSync;
    bool m_fullSnapshot = false;
    CPluginSettings m_settings;

    System::CMessageLoop m_workerThread;
    Core::TCommand<CAudioPluginInternalsBase> m_refreshTimer{this, &CAudioPluginInternalsBase::OnRefreshTimer};
    Core::TCommand<CAudioPluginInternalsBase> m_programChangeTimer{this,
                                                                   &CAudioPluginInternalsBase::OnProgramChangeTimer};
    // The watchdog's period, and what ticks it: the worker thread unless the definition names other
    // timers.
    static constexpr int kWatchdogPeriodMs = 50;
    System::ITimerProvider &m_watchdogTimers;
    Core::TCommand<CAudioPluginInternalsBase> m_watchdogTimer{this, &CAudioPluginInternalsBase::OnWatchdog};
    bool m_hasRefreshTimer = false;
    bool m_hasProgramChangeTimer = false;
    bool m_timersRemoved = false;
    Core::TCommand<CAudioPluginInternalsBase> m_editorTick{this, &CAudioPluginInternalsBase::OnEditorTick};
    Core::TCommand<CAudioPluginInternalsBase> m_changeRelay{this, &CAudioPluginInternalsBase::OnInputObjectChanged};
    System::CMTEventProvider m_stateChangedEvent;

    std::atomic<bool> m_processed{false};
    // Its flag is the running flag: the host is running audio.
    System::CLockableBool m_processingLock;
    int m_idleTicks = 0;
    const DSP::IConstFilterPropertiesVariations *m_blockSnapshot = nullptr;
    CInputParams *m_inputParams = nullptr;
    COutputParams *m_outputParams = nullptr;
    Core::ICommand *m_outputCommand = nullptr;
    bool m_shutDown = false;
    std::atomic<bool> m_loading{false};
    std::atomic<bool> m_prepared{false};
};

// The plug-in instance the format wrapper creates; its file paths and default settings are the
// process-wide ones of the installed plug-in, made by the first instance.
class CAudioPluginInternals : public CAudioPluginInternalsBase {
public:
    explicit CAudioPluginInternals(const CPluginDefinition &definition);
    // With static settings of the caller's (not owned).
    CAudioPluginInternals(const CPluginDefinition &definition, IStaticSettings &staticSettings)
        : CAudioPluginInternalsBase(definition, staticSettings) {}

    // The process-wide static settings, made on first use from the package information.
    static IStaticSettings &GetProcessStaticSettings(const IPackageInfo *package);
};

} // namespace Wexel::Audio::Plugin
