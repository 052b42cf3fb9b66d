/*
 * Builds a plug-in instance around a filter and an editor that count or log the calls made to
 * them, so that a test can assert on what the instance did. CTestPlugin creates both, hands them
 * over in a definition, then sizes its parameter adapters from the instance's own parameter lists;
 * Connect must follow before the instance has the adapters and commands. CWrapperDriver then
 * pushes blocks through the instance under its locks and refreshes the outputs afterwards.
 * Counters that may be touched from several threads are atomic, and WaitFor lets a test wait for
 * one to change.
 */
#pragma once
// A plug-in instance for tests: a small filter with parameters, input and output objects of every
// kind and an output parameter; an editor that records what it is told; the wrapper's parameter
// adapters; and a driver that runs blocks the way the format wrapper does.

#include "Audio/DSP/Support/TestFilter.h"
#include "Audio/DSP/Support/TestStreams.h"
#include "Audio/Plugin/Support/ParamsAdapter.h"
#include "Wexel/Audio/DSP/DisplayOutputs.h"
#include "Wexel/Audio/DSP/LegacyPresets.h"
#include "Wexel/Audio/DSP/ParamsValues.h"
#include "Wexel/Audio/DSP/ProcessContext.h"
#include "Wexel/Audio/Plugin/AudioPluginFilePaths.h"
#include "Wexel/Audio/Plugin/AudioPluginInternals.h"
#include "Wexel/Audio/Plugin/PluginGUI.h"
#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/DataModel/DSP/DynamicParamsValues.h"
#include "Wexel/DataModel/DSP/FilterSetup.h"
#include "Wexel/DataModel/Objects/CurveInfo.h"
#include "Wexel/DataModel/Objects/CustomPropertyInfo.h"
#include "Wexel/DataModel/Objects/DynamicPropertyValue.h"
#include "Wexel/DataModel/Objects/MTCaptureParam.h"
#include "Wexel/DataModel/Objects/StringInfo.h"
#include "Wexel/DataModel/Objects/SurfaceInfo.h"
#include "Wexel/Math/Functions/ConstantFunction.h"
#include "Wexel/Core/Containers/StringUtilities.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace PluginTest {

namespace Plugin = Wexel::Audio::Plugin;
namespace DSP = Wexel::Audio::DSP;
namespace Objects = Wexel::DataModel::Objects;
namespace Serialization = Wexel::Serialization;

// A custom-property value with one number, stored as "number" and creatable by its class.
class CTestSetting final : public Objects::IDynamicPropertyValue {
public:
    // One id serves as both the type id and the interface id, so the string from GetTypeID is also
    // the one GetInterface accepts.
    static constexpr const char *ClassID = "{5B0E2C41-7D3A-4F96-8E21-3C9A7B5D1E64}";

    CTestSetting() = default;
    explicit CTestSetting(int value) : number(value) {}

    // Any other id gives null, which is how IsEqual recognises a foreign type.
    const void *GetInterface(const char *id) const override {
        return Wexel::CoreUtilities::StrEqual(id, ClassID) ? this : nullptr;
    }
    void *GetInterface(const char *id) override { return Wexel::CoreUtilities::StrEqual(id, ClassID) ? this : nullptr; }
    const char *GetTypeID() const override { return ClassID; }
    bool SerializeTo(Serialization::IWriteDataStream &stream) const override {
        return stream.WriteInt("number", number);
    }
    // A failed read is just reported; no default is put back here.
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override {
        return stream.ReadInt("number", &number);
    }
    // Returns a separate heap object that this one keeps no track of, so changing number in either
    // leaves the other as it was.
    IDynamicPropertyValue *Clone() const override { return new CTestSetting(number); }
    // The static_cast is valid because GetInterface made the void pointer from a CTestSetting
    // pointer; casting to another type here would break that. A value of another type yields null
    // and compares unequal.
    bool IsEqual(const IDynamicPropertyValue &other) const override {
        const auto *same = static_cast<const CTestSetting *>(other.GetInterface(ClassID));
        return same && same->number == number;
    }

    int number = 0;
};

// The gain test filter (its "Gain" ramps sample by sample) with four more parameters, the input
// strings "Title" and "Note", the curve "Shape", the surface "Field", the custom property
// "Setting", the output parameter "Meter", the secondary output "Reduction" and the output curve
// "Response". It counts output updates, remembers which parameters the last set of values flagged
// and what it was told of its display's readers.
class CInternalsTestFilter : public DSPTest::CGainTestFilter, public DSP::IDisplayOutputs {
public:
    // Without objects the filter keeps its parameters and output parameters but has no strings,
    // curves, surface or custom property. The deletions counter is not owned: it may be null, and
    // otherwise must outlive the filter because the destructor increments it.
    explicit CInternalsTestFilter(bool withObjects = true, std::atomic<int> *deletions = nullptr)
        : m_deletions(deletions) {
        logging = false;
        const Objects::CParamInfo axis(2, 0.0, 1.0, 0.5, "Axis", "", "");
        // The order of these additions fixes the parameter indices. MakeLegacyPresets gives its
        // values by position, so "Drive" has to stay directly after the base filter's "Gain".
        m_inputParamInfos.Add(Objects::CParamInfo(2, 0.0, 10.0, 2.0, "Drive", "", ""));
        m_inputParamInfos.Add(Objects::CParamInfo(2, 0.0, 1.0, 0.5, "Mix", "", ""));
        m_inputParamInfos.Add(Objects::CParamInfo(2, -1.0, 1.0, 0.0, "Tone", "", ""));
        m_inputParamInfos.Add(Objects::CParamInfo(2, -24.0, 24.0, 0.0, "Level", "", ""));
        m_outputParamInfos.Add(Objects::CParamInfo(2, 0.0, 1.0, 0.0, "Meter", "", ""));
        m_secondaryOutputParamInfos.Add(Objects::CParamInfo(2, -60.0, 0.0, 0.0, "Reduction", "", ""));
        // Each value list needs its slot before SetValue(0) can write to it. Keep one slot per
        // output parameter info added above.
        outputValues.GetValues().SetSize(1, false);
        outputValues.SetValue(0, 0.0);
        secondaryValues.GetValues().SetSize(1, false);
        secondaryValues.SetValue(0, 0.0);
        if (withObjects) {
            const Wexel::Math::CConstantFunction shape(0.25);
            const Wexel::Math::CConstantBinaryFunction field(0.5);
            m_inputStringInfos.Add(Objects::CStringInfo("Title", "", "untitled"));
            m_inputStringInfos.Add(Objects::CStringInfo("Note", "", ""));
            m_inputCurveInfos.Add(Objects::CCurveInfo("Shape", "", axis, axis, &shape));
            Objects::CSurfaceInfo surface("Field", "", axis, axis, axis);
            // The default goes in before Add, so the info already carries it when it reaches the
            // collection. The custom property below follows the same order.
            surface.SetDefaultValue(field);
            m_inputSurfaceInfos.Add(surface);
            Objects::CCustomPropertyInfo setting("Setting", "");
            setting.SetDefaultValue(CTestSetting(7));
            m_inputCustomPropertyInfos.Add(setting);
            m_outputCurveInfos.Add(Objects::CCurveInfo("Response", "", axis, axis, nullptr));
            // The list points at a member of this filter, so the curve lives as long as the list
            // does. curveFlags gets one entry to match; without objects both stay empty and
            // GetCount returns 0.
            curves.objects = {&response};
            curveFlags.SetSize(1, false);
        }
    }
    ~CInternalsTestFilter() override {
        if (m_deletions)
            ++*m_deletions;
    }

    // Counts the dirty flags before the base class handles the values, so the result shows the
    // flags as they arrived. The count replaces the previous one: three flagged parameters
    // followed by one leave 1, while valueSets has risen by 2.
    void SetInputValues(const DSP::IConstFilterProperties &values) override {
        ++valueSets;
        int flagged = 0;
        const auto &flags = values.GetDirtyStates(DSP::kParamValues);
        for (int i = 0; i < flags.GetCount(); ++i)
            flagged += flags.GetAt(i).IsDirty() ? 1 : 0;
        // Stored once, after the loop, so that another thread reading it sees a finished count and
        // not a partial one.
        lastFlaggedParams = flagged;
        CGainTestFilter::SetInputValues(values);
    }
    // Only counts the call; outputValues and secondaryValues keep whatever the test last put in
    // them.
    void UpdateOutputData() override { ++outputDataUpdates; }
    void SetDisplayConnected(bool connected) override { displayTold.push_back(connected); }
    const void *NeedsProcessingLock() const override { return useDSPLock ? this : nullptr; }
    // Falls back to the base class's list until MakeLegacyPresets has run. After that even a list
    // made with count 0 takes the place of the base one.
    const DSP::ILegacyPresets &GetLegacyPresets() const override {
        return legacyPresets ? *legacyPresets : CGainTestFilter::GetLegacyPresets();
    }

    // Built-in presets "Preset 0", "Preset 1"...: preset k sets "Gain" to k / 4 and "Drive" to k.
    void MakeLegacyPresets(int count) {
        std::vector<DSP::CLegacyPreset> presets;
        for (int k = 0; k < count; ++k) {
            // For k = 2 this gives "Gain" 0.5 and "Drive" 2. "Drive" reaches its maximum of 10 at
            // k = 10, so a higher count makes presets outside its range.
            const double values[] = {k / 4.0, static_cast<double>(k)};
            presets.emplace_back(DSP::kStandardLegacyPreset, DSP::CParamsValues(2, values),
                                 ("Preset " + std::to_string(k)).c_str());
        }
        // Assigning destroys any earlier list, so a reference obtained from GetLegacyPresets
        // before this call must not be used after it.
        legacyPresets = std::make_unique<DSP::CLegacyPresets>(count, presets.data());
    }

    const DSP::CConstParamValues &GetOutputParamsValues() const override { return outputValues; }
    const DSP::CConstParamValues &GetSecondaryOutputParamsValues() const override { return secondaryValues; }
    const DSP::CConstCurveValues &GetOutputCurves() const override { return curves; }
    DSP::CDirtyStates &GetOutputCurvesDirtyStates() override { return curveFlags; }

    DSP::CDynamicParamsValues outputValues;
    DSP::CDynamicParamsValues secondaryValues;
    Wexel::Math::CConstantFunction response{1.0};
    // Holds plain pointers and owns none of the functions. GetValue does not check its index,
    // which must lie between 0 and GetCount() - 1.
    struct CCurves : Wexel::Containers::IConstValueVector<const Wexel::Math::IFunction &> {
        int GetCount() const override { return static_cast<int>(objects.size()); }
        const Wexel::Math::IFunction &GetValue(int index) const override { return *objects[index]; }
        std::vector<const Wexel::Math::IFunction *> objects;
    } curves;
    Wexel::CoreUtilities::TDynamicCollection<Wexel::Core::CDirty, Wexel::Core::IDirty> curveFlags;
    std::atomic<int> valueSets{0};
    std::atomic<int> lastFlaggedParams{0};
    std::atomic<int> outputParamUpdates{0};
    std::atomic<int> outputDataUpdates{0};
    std::vector<bool> displayTold;

    DSP::CFilterSetup lastSetup;
    bool useDSPLock = false;
    std::unique_ptr<DSP::CLegacyPresets> legacyPresets;

protected:
    void UpdateOutputParamsValues() override { ++outputParamUpdates; }
    // Keeps the most recent setup, so a second initialisation overwrites the first.
    void OnInitialize(const DSP::CFilterSetup &setup) override { lastSetup = setup; }

private:
    std::atomic<int> *m_deletions;
};

// An editor that records the calls it gets and stores one number, "width" (default 100).
class CTestGUI : public Plugin::IPluginGUI {
public:
    explicit CTestGUI(std::shared_ptr<std::vector<std::string>> log) : m_log(std::move(log)) {}

    // A null argument means disconnection: it is stored as well, so connections is null again
    // afterwards, and the log tells the two cases apart.
    void Connect(Plugin::IPluginGUIConnections *connections) override {
        this->connections = connections;
        Record(connections ? "Connect" : "Disconnect");
    }
    bool Open(void *) override { return true; }
    void Close() override {}
    void Show(bool) override {}
    void GetSize(int &width, int &height) const override {
        width = this->width;
        height = 50;
    }
    Wexel::Core::IEventProvider &GetSizeChangedEvent() override { return m_sizeChanged; }
    Wexel::Core::IEventProvider &GetChangedEvent() override { return m_changed; }
    void SetRect(int, int, int, int) override {}
    const char *GetTitle() const override { return ""; }
    // Shares its event with GetChangedEvent, so raising m_changed reaches the subscribers of both.
    Wexel::Core::IEventProvider &GetStatusEvent() override { return m_changed; }
    void BeginStateChange() override { Record("BeginStateChange"); }
    void EndStateChange() override { Record("EndStateChange"); }
    bool SerializeTo(Serialization::IWriteDataStream &stream) const override { return stream.WriteInt("width", width); }
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override {
        if (stream.ReadInt("width", &width))
            return true;
        // In a full stream a missing "width" means the default, while in a differential one it
        // means no change. An editor at 250 therefore returns to 100 after a full stream without
        // the entry, but is not reset by a differential one. Both cases return false.
        if (!stream.IsDifferential())
            width = 100;
        return false;
    }

    // The lock lets calls from different threads append to the log without corrupting the vector.
    void Record(const std::string &call) {
        std::lock_guard<std::mutex> lock(m_logLock);
        m_log->push_back(call);
    }

    Plugin::IPluginGUIConnections *connections = nullptr;
    int width = 100;
    Wexel::System::CMTEventProvider m_changed;

private:
    std::shared_ptr<std::vector<std::string>> m_log;
    std::mutex m_logLock;
    Wexel::System::CMTEventProvider m_sizeChanged;
};

// Counts executions atomically, so it may be executed from several threads at once.
class CCountingCommand : public Wexel::Core::ICommand {
public:
    void Execute() override { ++count; }
    std::atomic<int> count{0};
};

// Runs the given function on the thread that calls Execute. The function must not be empty, as
// calling an empty std::function throws.
class CFunctionCommand : public Wexel::Core::ICommand {
public:
    explicit CFunctionCommand(std::function<void()> function) : m_function(std::move(function)) {}
    void Execute() override { m_function(); }

private:
    std::function<void()> m_function;
};

// File paths that name no file: the default settings are the built-in ones.
class CNoFilePaths : public Plugin::CAudioPluginFilePathsBase {};
using CTestStaticSettings = Plugin::TAudioPluginConfig<CNoFilePaths>;

// One instance with its own static settings, editor log and adapters.
struct CTestPlugin {
    struct COptions {
        bool withObjects = true;
        bool withGUI = true;
        int legacyPresets = 0;
        bool useDSPLock = false;
        Plugin::CPluginSettings settings;
        // Ticks the watchdog instead of the worker thread; not owned.
        Wexel::System::ITimerProvider *watchdogTimers = nullptr;
    };

    // Delegates instead of giving the other constructor a default argument, because compilers
    // commonly reject a default argument that needs the member initialisers of a nested struct
    // while the enclosing one is still being defined.
    CTestPlugin() : CTestPlugin(COptions()) {}
    explicit CTestPlugin(const COptions &options) : log(std::make_shared<std::vector<std::string>>()) {
        Plugin::CPluginDefinition definition;
        dsp = new CInternalsTestFilter(options.withObjects, &dspDeletions);
        definition.dsp = dsp;
        if (options.legacyPresets > 0)
            dsp->MakeLegacyPresets(options.legacyPresets);
        // Presets and lock choice are set before the instance is constructed, so its constructor
        // already meets the filter in its final configuration.
        dsp->useDSPLock = options.useDSPLock;
        if (options.withGUI) {
            gui = new CTestGUI(log);
            definition.gui = gui;
        }
        definition.settings = options.settings;
        definition.watchdogTimers = options.watchdogTimers;
        internals = std::make_unique<Plugin::CAudioPluginInternals>(definition, staticSettings);
        // The adapters copy their records from the instance's parameter lists, so they can be made
        // only once internals exists.
        inputs = std::make_unique<CInputAdapter>(internals->GetInputParamInfos());
        outputs = std::make_unique<COutputAdapter>(internals->GetOutputParamInfos());
    }

    // Kept apart from construction so that a test can inspect or change the instance first. The
    // raw pointers leave ownership of the adapters and commands with this struct.
    void Connect() { internals->Connect(inputs.get(), outputs.get(), &changeCommand, &outputCommand); }
    Objects::CMTCaptureParam &Param(int index) { return (*inputs)[index]; }

    CTestStaticSettings staticSettings;
    std::shared_ptr<std::vector<std::string>> log;
    // Declared before internals and therefore destroyed after it, so the counter still exists if
    // the filter is deleted along with the instance.
    std::atomic<int> dspDeletions{0};
    CInternalsTestFilter *dsp = nullptr;
    CTestGUI *gui = nullptr;
    CCountingCommand changeCommand;
    CCountingCommand outputCommand;
    std::unique_ptr<Plugin::CAudioPluginInternals> internals;
    std::unique_ptr<CInputAdapter> inputs;
    std::unique_ptr<COutputAdapter> outputs;
};

// Runs blocks through an instance as the format wrapper does: the processing lock around each
// block, the changed values in the context, the DSP behind the bypass manager, then the output
// refresh when the clock is due and the retries while one is pending.
class CWrapperDriver {
public:
    CWrapperDriver(Plugin::CAudioPluginInternalsBase &internals, int channels, int maxBlock)
        : CWrapperDriver(internals, channels, channels, maxBlock) {}
    CWrapperDriver(Plugin::CAudioPluginInternalsBase &internals, int inputs, int outputs, int maxBlock)
        : m_internals(internals), m_inputs(inputs), m_outputs(outputs) {
        for (int c = 0; c < inputs; ++c)
            m_inputs[c].SetSamplesCount(maxBlock);
        for (int c = 0; c < outputs; ++c)
            m_outputs[c].SetSamplesCount(maxBlock);
    }

    // One block of n samples of the given input level; returns channel 0 of the output.
    std::vector<float> RunBlock(int n, float level = 1.0f) {
        for (int c = 0; c < m_inputs.GetCount(); ++c) {
            float *samples = m_inputs[c].GetSamples();
            for (int k = 0; k < n; ++k)
                samples[k] = level;
        }
        // The processing lock is taken first and the DSP lock inside it; keep that order. The
        // changes are collected under the outer lock, and AfterProcess runs once the DSP lock is
        // released but before the processing lock is.
        m_internals.LockProcessing();
        DSP::CProcessContext context;
        context.inputs = &m_inputs;
        context.outputs = &m_outputs;
        context.samplesCount = n;
        context.changes = m_internals.GetChangedProperties(n);
        m_internals.LockDSP();
        m_internals.GetBypassManager().Process(context);
        m_internals.UnlockDSP();
        m_internals.AfterProcess(n);
        m_internals.UnlockProcessing();

        // The refresh happens outside the processing lock. The DSP lock covers just the filter's
        // own update and is released before UpdateOutputs passes the values on.
        DSP::IOutputDataSync &clock = m_internals.GetOutputsRefreshClock();
        if (clock.IsRefreshDue()) {
            clock.ClearCounter();
            m_internals.LockDSP();
            m_internals.GetDSP()->UpdateOutputParams();
            m_internals.UnlockDSP();
            ++refreshes;
            // UpdateOutputs returning false marks the refresh as pending, which the loop below
            // picks up.
            m_internals.SetRefreshPending(!m_internals.UpdateOutputs(false));
        }
        // Also serves a refresh left pending by an earlier block, as it does not depend on the
        // clock being due. Each attempt uses up one retry and the rest stay for later blocks: with
        // retries at 3 and success on the second attempt, 1 remains. At the default of 0 no
        // attempt is made and the refresh stays pending.
        while (m_internals.IsRefreshPending() && retries-- > 0)
            m_internals.SetRefreshPending(!m_internals.UpdateOutputs(false));
        return DSPTest::Read(m_outputs[0], n);
    }

    int refreshes = 0;
    int retries = 0;

private:
    Plugin::CAudioPluginInternalsBase &m_internals;
    DSP::CDynamicAudioStreams m_inputs;
    DSP::CDynamicAudioStreams m_outputs;
};

// Polls until the condition holds or the time is up; true when it held.
inline bool WaitFor(const std::function<bool()> &condition, int milliseconds) {
    // The steady clock keeps the time limit unaffected by changes to the system time.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A last check catches a condition that came true during the final sleep, and ensures one
    // check even when milliseconds is 0.
    return condition();
}

} // namespace PluginTest
