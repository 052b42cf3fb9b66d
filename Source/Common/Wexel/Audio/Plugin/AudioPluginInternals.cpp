/*
 * Builds, connects and takes down the common core of a plug-in: its DSP, optional GUI, input and
 * output objects, MIDI settings, presets and timers. Construction sizes everything from the DSP's
 * descriptions and starts the timers; Connect then fills one table of pointers that the model and
 * the GUI share. Shutdown unwinds this in a fixed order: timers and threads first, then listeners
 * and the GUI, then the DSP, then the model. One lock guards the input objects and another the
 * output objects, while the processing lock covers the release of the DSP. Settings common to
 * several instances are passed in by the derived class.
 */
#include "Wexel/Audio/Plugin/AudioPluginInternals.h"

#include "Wexel/Audio/DSP/DisplayOutputs.h"
#include "Wexel/Audio/DSP/Filter.h"
#include "Wexel/Audio/Plugin/AudioPluginFilePaths.h"
#include "Wexel/Audio/Plugin/MetadataConnect.h"
#include "Wexel/Audio/Plugin/PreferencesConnect.h"
#include "Wexel/Audio/Plugin/PluginGUI.h"
#include "Wexel/Core/System/Sync/AutoLock.h"
#include "Wexel/Core/System/Threads/Thread.h"

namespace Wexel::Audio::Plugin {

namespace {

// Periods of the worker thread's timers in milliseconds: ten refreshes and twenty program-change
// checks a second.
constexpr int kRefreshPeriodMs = 100;
constexpr int kProgramChangePeriodMs = 50;

template <class Factories, class F> void ForEachFactory(Factories &factories, F &&function) {
    for (int i = 0; i < factories.GetCount(); ++i)
        function(factories[i]);
}

} // namespace

// The definition's DSP must not be null, since the initializers read it without a test; the GUI
// may be. The output factories are given the DSP's own value collections, so they must be detached
// before the DSP goes, as Shutdown does. Without timers in the definition, the watchdog runs on
// this object's worker thread.
CAudioPluginInternalsBase::CAudioPluginInternalsBase(const CPluginDefinition &definition,
                                                     IStaticSettings &staticSettings)
    : m_dsp(definition.dsp), m_gui(definition.gui),
      m_inputParamInfos(new CPluginParamInfos(definition.dsp->GetInputParamInfos())),
      m_midiController(m_inputParamInfos->GetCount(), definition.dsp->GetOutputParamInfos().GetCount()),
      m_outputCCCache(definition.dsp->GetOutputParamInfos().GetCount(), -1), m_historyManager(this),
      m_staticSettings(staticSettings), m_inputStrings(definition.dsp->GetInputStringInfos(), &m_inputObjectsLock),
      m_inputCurves(definition.dsp->GetInputCurveInfos(), &m_inputObjectsLock),
      m_inputSurfaces(definition.dsp->GetInputSurfaceInfos(), &m_inputObjectsLock),
      m_inputCustomProperties(definition.dsp->GetInputCustomPropertyInfos(), &m_inputObjectsLock),
      m_secondaryOutputs(definition.dsp->GetSecondaryOutputParamInfos()),
      m_outputStrings(definition.dsp->GetOutputStringInfos(), definition.dsp->GetOutputStringsValues(),
                      &m_outputObjectsLock),
      m_outputCurves(definition.dsp->GetOutputCurveInfos(), definition.dsp->GetOutputCurves(), &m_outputObjectsLock),
      m_outputSurfaces(definition.dsp->GetOutputSurfaceInfos(), definition.dsp->GetOutputSurfaces(),
                       &m_outputObjectsLock),
      m_outputCustomProperties(definition.dsp->GetOutputCustomPropertyInfos(),
                               definition.dsp->GetOutputCustomPropertiesValues(), &m_outputObjectsLock),
      m_settings(definition.settings),
      m_watchdogTimers(definition.watchdogTimers ? *definition.watchdogTimers : m_workerThread) {
    DSP::IFilter &dsp = *m_dsp;
    if (m_gui)
        m_countedGUI.Set(new CCountedPluginGUI(*m_gui, m_displayReaders), 1);
    // Copied, so the definition's package information need not outlive the constructor. The flag
    // records whether there was one, because Connect passes null on when there was not.
    if (definition.packageInfo) {
        m_packageInfo.CopyFrom(*definition.packageInfo);
        m_hasPackageInfo = true;
    }
    CAudioPluginDefaultSettings &defaults = GetDefaultSettings();
    defaults.GetInputCCSettingsChangedEvent().AddListener(m_inputCCSettingsListener);
    defaults.GetOutputCCSettingsChangedEvent().AddListener(m_outputCCSettingsListener);
    defaults.GetOutputRefreshRateChangedEvent().AddListener(m_refreshRateListener);
    if (definition.productInfo)
        m_productInfo.Set(new DSP::CFilterProductInfo(*definition.productInfo), 1);

    m_variations.InitFromFilter(dsp, 2);
    m_historyManager.SetMaxSteps(m_settings.historyLimit);
    m_historyManager.SetDifferential(true);

    // The definition supplies only the default rate. The rate in force is read back from the
    // settings after Initialize and given to both the internals' own clock and the DSP's, if it
    // has one.
    defaults.SetDefaultOutputRefreshRate(definition.outputRefreshRate);
    m_staticSettings.Initialize(*m_inputParamInfos, dsp.GetOutputParamInfos());
    defaults.GetInputCCSettings(m_midiController.GetInputSettings());
    defaults.GetOutputCCSettings(m_midiController.GetOutputSettings());
    m_outputDataSync.SetRefreshRate(defaults.GetOutputRefreshRate());
    if (DSP::IOutputDataSync *clock = dsp.GetOutputsRefreshClock())
        clock->SetRefreshRate(defaults.GetOutputRefreshRate());

    InitializePresets();
    m_useDSPLock = dsp.NeedsProcessingLock() != nullptr;
    UpdateDisplayConnection();
    // Its timers wait for it: an instance is made without waiting for a thread to run.
    m_workerThread.StartInBackground();

    // Without input objects there is nothing for the refresh timer to purge or update, so it is
    // not added. The flag tells Shutdown whether there is a timer to remove.
    if (HasInputObjects()) {
        if (m_settings.customPropertiesOnEditorThread) {
            // The thread that runs this constructor is taken as the editor thread and becomes the
            // one on which custom-property values are purged.
            const uint32_t thread = System::GetCurrentThreadID();
            ForEachFactory(m_inputCustomProperties, [thread](auto &factory) { factory.SetPurgeThread(thread); });
        }
        m_workerThread.AddTimer(kRefreshPeriodMs, &m_refreshTimer);
        m_hasRefreshTimer = true;
    }
    // The relay is attached after the presets are initialized, so it does not hear of changes that
    // the set-up itself makes to the input objects.
    ForEachInputFactory([this](auto &factory) { factory.GetValueChangedEventProvider().AddListener(m_changeRelay); });
    if (m_gui)
        m_gui->GetChangedEvent().AddListener(m_changeRelay);
    m_model.GetModelChangedEvent().AddListener(m_changeRelay);

    m_watchdogTimers.AddTimer(kWatchdogPeriodMs, &m_watchdogTimer);
    // When program changes belong to the editor thread, no timer is added; Connect offers the
    // editor a tick command instead.
    if (!m_settings.programChangeOnEditorThread) {
        m_workerThread.AddTimer(kProgramChangePeriodMs, &m_programChangeTimer);
        m_hasProgramChangeTimer = true;
    }
}

// Shutdown returns at once if it has already run. The counted GUI refers to the plain one and so
// is released before it. The settings can be shared with other instances and outlive this one, so
// the listeners must be taken off them here.
CAudioPluginInternalsBase::~CAudioPluginInternalsBase() {
    Shutdown();
    m_countedGUI.Set(nullptr, 0);
    m_gui.Set(nullptr, 0);
    CAudioPluginDefaultSettings &defaults = GetDefaultSettings();
    defaults.GetInputCCSettingsChangedEvent().RemoveListener(m_inputCCSettingsListener);
    defaults.GetOutputCCSettingsChangedEvent().RemoveListener(m_outputCCSettingsListener);
    defaults.GetOutputRefreshRateChangedEvent().RemoveListener(m_refreshRateListener);
}

// The function is passed on as an lvalue, not forwarded, because it is used again for each of the
// four collections.
template <class F> void CAudioPluginInternalsBase::ForEachInputFactory(F &&function) {
    ForEachFactory(m_inputStrings, function);
    ForEachFactory(m_inputCurves, function);
    ForEachFactory(m_inputSurfaces, function);
    ForEachFactory(m_inputCustomProperties, function);
}

bool CAudioPluginInternalsBase::HasInputObjects() const {
    return m_inputStrings.GetCount() + m_inputCurves.GetCount() + m_inputSurfaces.GetCount() +
               m_inputCustomProperties.GetCount() >
           0;
}

bool CAudioPluginInternalsBase::HasOutputObjects() const {
    return m_outputStrings.GetCount() + m_outputCurves.GetCount() + m_outputSurfaces.GetCount() +
               m_outputCustomProperties.GetCount() >
           0;
}

// The parameters and commands are borrowed: they have to stay alive until Shutdown, which still
// uses the change command to remove it as a listener.
void CAudioPluginInternalsBase::Connect(CInputParams *inputParams, COutputParams *outputParams,
                                        Core::ICommand *changeCommand, Core::ICommand *outputCommand) {
    m_inputParams = inputParams;
    m_outputParams = outputParams;

    // The table is filled completely before the model and the GUI get its address. It points to
    // members of this object and so is valid only while the object lives.
    CGUIConnections &table = m_connections;
    table.productInfo = &GetProductInfo();
    table.packageInfo = m_hasPackageInfo ? &m_packageInfo : nullptr;
    table.processInfo = m_dsp ? m_dsp->GetProcessInfo() : nullptr;
    table.inputChannelsCount = &m_inputChannels;
    table.outputChannelsCount = &m_outputChannels;
    table.inputBusesCount = &m_inputBuses;
    table.outputBusesCount = &m_outputBuses;
    table.inputParams = inputParams;
    table.inputStrings = &m_inputStrings;
    table.inputCurves = &m_inputCurves;
    table.inputSurfaces = &m_inputSurfaces;
    table.inputCustomProperties = &m_inputCustomProperties;
    table.outputParams = outputParams;
    table.secondaryOutputParams = &m_secondaryOutputs;
    table.outputStrings = &m_outputStrings;
    table.outputCurves = &m_outputCurves;
    table.outputSurfaces = &m_outputSurfaces;
    table.outputCustomProperties = &m_outputCustomProperties;
    table.model = &m_model;
    table.serializable = this;
    table.historyManager = &m_historyManager;
    table.midiController = &m_midiController;
    table.defaultSettings = &GetDefaultSettings();
    table.defaultInputCCSwitch = &m_defaultInputCC;
    table.defaultOutputCCSwitch = &m_defaultOutputCC;
    table.presetsManager = this;
    table.dataPath = &m_staticSettings.GetFilePaths();
    table.sampleRate = &m_sampleRate;
    table.maxBlockSize = &m_maxBlockSize;
    table.pluginSettings = m_settings;
    // The editor gets a tick command when at least one kind of work is assigned to its thread.
    // With both settings off it gets null, and the worker thread's timers do that work.
    table.editorTickCommand =
        m_settings.customPropertiesOnEditorThread || m_settings.programChangeOnEditorThread ? &m_editorTick : nullptr;

    m_model.SetConnections(&m_connections);
    if (m_gui)
        m_gui->Connect(&m_connections);
    m_changeCommand = changeCommand;
    if (changeCommand)
        ForEachInputFactory(
            [changeCommand](auto &factory) { factory.GetValueChangedEventProvider().AddListener(changeCommand); });
    m_outputCommand = outputCommand;
}

// Can be called more than once: an owner may call it early, while the connected parameters still
// exist, and the destructor's call then returns at the flag.
void CAudioPluginInternalsBase::Shutdown() {
    if (m_shutDown)
        return;
    if (!m_timersRemoved) {
        if (m_hasRefreshTimer)
            m_workerThread.RemoveTimer(&m_refreshTimer, false);
        if (m_hasProgramChangeTimer)
            m_workerThread.RemoveTimer(&m_programChangeTimer, false);
        // Removed separately because the watchdog may run on timers supplied by the definition,
        // which stopping the worker thread would not stop.
        m_watchdogTimers.RemoveTimer(&m_watchdogTimer, false);
        m_timersRemoved = true;
    }
    // The thread is stopped before anything is taken apart, so that no timer of its own finds
    // half-released objects.
    m_workerThread.Stop();

    ForEachInputFactory([this](auto &factory) {
        if (m_changeCommand)
            factory.GetValueChangedEventProvider().RemoveListener(*m_changeCommand);
        factory.GetValueChangedEventProvider().RemoveListener(m_changeRelay);
    });
    // Has to come before the DSP is released, because it also visits the DSP's output values.
    DisconnectCustomPropertyValues();
    m_outputCommand = nullptr;
    if (m_gui) {
        m_gui->GetChangedEvent().RemoveListener(m_changeRelay);
        m_gui->Connect(nullptr);
    }

    {
        // Held across both steps, so that code under the processing lock finds either a complete
        // DSP or none. The factories are detached first, as they refer to the DSP's objects.
        Core::CAutoLock processing(m_processingLock);
        DetachOutputFactories();
        m_dsp.Set(nullptr, 0);
        m_variations.ReleaseItems();
    }

    // Clears the purge thread set by the constructor before the final purge, which this time
    // includes the custom properties.
    ForEachFactory(m_inputCustomProperties, [](auto &factory) { factory.SetPurgeThread(0); });
    PurgeInputFactories(true);

    m_model.GetModelChangedEvent().RemoveListener(m_changeRelay);
    m_model.SetConnections(nullptr);
    m_shutDown = true;
}

// Custom-property values let go of the preferences and the metadata before the model and the DSP
// go (a hosted plug-in value reads the plug-ins folder through a proxy on the model's thread). A
// disconnection may wait for that thread: it runs outside every lock, on values held here by a
// reference of their own.
void CAudioPluginInternalsBase::DisconnectCustomPropertyValues() {
    using Value = DataModel::Objects::IDynamicPropertyValue;
    using Item = CInputCustomPropertyFactories::Factory::Item;
    std::vector<Item *> inputs;
    {
        // Under the lock the items are only collected, and factories without a current item are
        // passed over. Each AddRef here is paired with the Release after the item's disconnection
        // below.
        Core::CAutoLock guard(m_inputObjectsLock);
        for (int i = 0; i < m_inputCustomProperties.GetCount(); ++i)
            if (Item *item = m_inputCustomProperties[i].GetCurrentItem()) {
                item->AddRef();
                inputs.push_back(item);
            }
    }
    std::vector<const Value *> outputs;
    if (m_dsp) {
        // The output-object lock is taken before the DSP lock and released after it. These
        // pointers carry no reference: the values belong to the DSP, which Shutdown releases only
        // after this method returns.
        Core::CAutoLock guard(m_outputObjectsLock);
        LockDSP();
        const DSP::CConstCustomPropertyValues &values = m_dsp->GetOutputCustomPropertiesValues();
        for (int i = 0; i < values.GetCount(); ++i)
            outputs.push_back(&values.GetValue(i));
        UnlockDSP();
    }
    for (Item *item : inputs) {
        // The value itself is shared, not its connections: they are the holder's to drop.
        auto &value = const_cast<Value &>(item->GetValue());
        // Support for each interface is optional; a value that answers null is left alone.
        if (auto *preferences =
                static_cast<IPreferencesConnect *>(value.GetInterface(IPreferencesConnect::InterfaceID)))
            preferences->Disconnect();
        if (auto *metadata = static_cast<IMetadataConnect *>(value.GetInterface(IMetadataConnect::InterfaceID)))
            metadata->Disconnect();
        item->Release();
    }
    for (const Value *output : outputs) {
        auto &value = const_cast<Value &>(*output);
        if (auto *preferences =
                static_cast<IPreferencesConnect *>(value.GetInterface(IPreferencesConnect::InterfaceID)))
            preferences->Disconnect();
    }
}

// The output factories borrow the DSP's objects: once the DSP is gone, readers that still hold a
// factory get no value rather than a deleted object.
void CAudioPluginInternalsBase::DetachOutputFactories() {
    // Shutdown calls this with the processing lock held, so the order is the processing lock first
    // and then the output-object lock. Code that takes both must keep to it.
    Core::CAutoLock outputs(m_outputObjectsLock);
    const auto detach = [](auto &factory) { factory.SetReferenceValue(nullptr); };
    ForEachFactory(m_outputStrings, detach);
    ForEachFactory(m_outputCurves, detach);
    ForEachFactory(m_outputSurfaces, detach);
    ForEachFactory(m_outputCustomProperties, detach);
}

// The definition's own product information wins over the DSP's. With neither, as after Shutdown
// for a definition without product information, an empty static record keeps the returned
// reference valid.
const DSP::IConstFilterProductInfo &CAudioPluginInternalsBase::GetProductInfo() const {
    if (m_productInfo)
        return *m_productInfo;
    if (m_dsp)
        return m_dsp->GetProductInfo();
    static const DSP::CFilterProductInfo empty("", "", "", "", "", DSP::CFilterProductInfo::UnspecifiedCategory, "");
    return empty;
}

// Needs the DSP, so it may be called only before Shutdown.
const DSP::CParamInfos &CAudioPluginInternalsBase::GetOutputParamInfos() const {
    return m_dsp->GetOutputParamInfos();
}

// Built from GetProcessInfo, so both descriptions agree, including the rounding of the block size.
DSP::AudioInitConfig CAudioPluginInternalsBase::GetAudioInitConfig() const {
    const CPluginProcessInfo info = GetProcessInfo();
    DSP::AudioInitConfig config;
    config.sampleRate = info.sampleRate;
    config.maxBlockSize = info.maxBlockSize;
    config.connectedInputs = info.inputChannels;
    config.connectedOutputs = info.outputChannels;
    config.inputBuses = info.inputBuses;
    config.outputBuses = info.outputBuses;
    return config;
}

CPluginProcessInfo CAudioPluginInternalsBase::GetProcessInfo() const {
    CPluginProcessInfo info;
    info.sampleRate = m_sampleRate.GetValue();
    // The block size is held as a floating-point value. Adding 0.5 before the cast rounds it to
    // the nearest whole number: 511.7 becomes 512.2 and then 512, where a bare cast would give
    // 511.
    info.maxBlockSize = static_cast<int>(m_maxBlockSize.GetValue() + 0.5);
    info.inputChannels = m_inputChannels.GetValue();
    info.outputChannels = m_outputChannels.GetValue();
    info.inputBuses = m_inputBuses.GetValue();
    info.outputBuses = m_outputBuses.GetValue();
    return info;
}

void CAudioPluginInternalsBase::OnInputObjectChanged() {
    m_stateChangedEvent.Notify();
}

// Only an instance whose switch follows the defaults takes over the changed settings; one with
// settings of its own keeps them. The output side works the same way.
void CAudioPluginInternalsBase::OnInputCCSettingsChanged() {
    if (m_defaultInputCC.GetValue())
        GetDefaultSettings().GetInputCCSettings(m_midiController.GetInputSettings());
}

void CAudioPluginInternalsBase::OnOutputCCSettingsChanged() {
    if (m_defaultOutputCC.GetValue())
        GetDefaultSettings().GetOutputCCSettings(m_midiController.GetOutputSettings());
}

void CAudioPluginInternalsBase::OnOutputRefreshRateChanged() {
    GetOutputsRefreshClock().SetRefreshRate(GetDefaultSettings().GetOutputRefreshRate());
}

// The flag lets a caller leave out the custom properties, whose purging may be bound to a
// particular thread. Shutdown passes true after lifting that binding.
void CAudioPluginInternalsBase::PurgeInputFactories(bool customProperties) {
    const auto purge = [](auto &factory) { factory.PurgeRetired(); };
    ForEachFactory(m_inputStrings, purge);
    ForEachFactory(m_inputCurves, purge);
    ForEachFactory(m_inputSurfaces, purge);
    if (customProperties)
        ForEachFactory(m_inputCustomProperties, purge);
}

CAudioPluginInternals::CAudioPluginInternals(const CPluginDefinition &definition)
    : CAudioPluginInternalsBase(definition, GetProcessStaticSettings(definition.packageInfo)) {}

// The static object is made on the first call, with that call's package; later calls get the same
// object and their package is not looked at. C++ makes this initialization safe when threads race
// for it. The settings outlive the individual instances, which therefore have to remove their
// listeners.
CAudioPluginInternalsBase::IStaticSettings &
CAudioPluginInternals::GetProcessStaticSettings(const IPackageInfo *package) {
    static TAudioPluginConfig<CAudioPluginDllFilePaths> settings(package);
    return settings;
}

} // namespace Wexel::Audio::Plugin
