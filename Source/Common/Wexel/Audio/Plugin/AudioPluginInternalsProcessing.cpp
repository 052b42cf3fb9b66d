/*
 * Carries values between a plug-in instance and its DSP. Prepare sizes the property variations,
 * initialises the DSP and sends it a first complete snapshot, all under the processing lock. From
 * then on GetChangedProperties gathers what has changed into the end properties of those
 * variations, and AfterProcess closes the block by swapping them. UpdateOutputs brings results
 * back the other way, from the DSP to the output factories. The optional DSP lock is taken inside
 * the processing or output-objects lock and released before either.
 */
#include "Wexel/Audio/DSP/DisplayOutputs.h"
#include "Wexel/Audio/DSP/Filter.h"
#include "Wexel/Audio/Plugin/AudioPluginInternals.h"
#include "Wexel/Audio/Plugin/SampleRateValue.h"
#include "Wexel/Core/System/Sync/AutoLock.h"
#include "Wexel/DataModel/DSP/ProcessInfo.h"

#include <memory>
#include <utility>

namespace Wexel::Audio::Plugin {

namespace {

constexpr double kBypassFadeMs = 20.0;

// Buses of one side of a layout: those it lists, else one when it has channels on that side.
int BusesCount(int listed, int channels) {
    // With nothing listed, 2 channels count as one bus and 0 channels as none; a list of 3 buses
    // gives 3 whatever the channels.
    return listed > 0 ? listed : (channels > 0 ? 1 : 0);
}

// Moves the pending item of each factory into the snapshot. The factory index also addresses items
// and flags, so both need at least as many entries as there are factories.
template <class Factories, class Items>
bool TakeChangedItems(Factories &factories, Items &items, Containers::IVector<Core::IDirty> &flags) {
    bool changed = false;
    for (int i = 0; i < factories.GetCount(); ++i) {
        auto &factory = factories[i];
        // The factory serves as its own lock, held until its item has been stored and flagged.
        Core::CAutoLock guard(factory);
        if (auto *item = factory.TakeChangedItem()) {
            items.SetValue(i, item);
            flags.GetAt(i).SetDirty();
            changed = true;
        }
    }
    return changed;
}

// Hands on the address of each changed value rather than a copy, so the factories refer to storage
// of the DSP. The smaller of the two counts bounds the loop.
template <class Factories, class Values>
void PointAtChangedOutputs(Factories &factories, const Values &values, DSP::CDirtyStates &dirty) {
    const int count = factories.GetCount() < dirty.GetCount() ? factories.GetCount() : dirty.GetCount();
    for (int i = 0; i < count; ++i) {
        if (!dirty.GetAt(i).IsDirty())
            continue;
        // Clearing the flag here means that the same change is not passed on again by the next
        // call.
        dirty.GetAt(i).ClearDirty();
        factories[i].SetReferenceValue(Factories::Factory::Kind::AddressOf(values.GetValue(i)));
    }
}

template <class Factories> void NotifyChangedOutputs(Factories &factories) {
    for (int i = 0; i < factories.GetCount(); ++i)
        factories[i].NotifyPendingChange();
}

void MarkAll(DSP::CFilterProperties &set) {
    for (int kind = 0; kind < DSP::kValueKindsCount; ++kind) {
        Containers::IVector<Core::IDirty> &flags = set.GetDirtyStates(kind);
        for (int i = 0; i < flags.GetCount(); ++i)
            flags.GetAt(i).SetDirty();
    }
}

} // namespace

bool CAudioPluginInternalsBase::Prepare(double sampleRate, const DSP::CFilterSetup &setup) {
    // Held until the end of the set-up, so code that takes the same lock waits until the DSP has
    // its layout and its first values.
    LockProcessing();

    m_sampleRate.SetValue(sampleRate);
    m_maxBlockSize.SetValue(setup.maxBlockSize < 1 ? 0.0 : static_cast<double>(setup.maxBlockSize));
    // The variations take their sizes from the DSP, which has to happen before the first snapshot
    // is written into them.
    if (m_dsp)
        m_variations.SetCounts(*m_dsp, setup.maxChangeOrder);
    m_outputDataSync.SetSampleRate(sampleRate);
    // Defaults go into the plug-in's own inputs, from which ApplySnapshot then carries them to the
    // DSP.
    if (setup.resetInputValues)
        LoadDefaultPreset();

    if (m_dsp) {
        DSP::CFilterSetup dspSetup = setup;
        // The DSP need not reset its inputs itself: the complete snapshot below replaces its
        // values.
        dspSetup.resetInputValues = false;
        {
            LockDSP();
            m_dsp->Initialize(sampleRate, dspSetup);
            UnlockDSP();
        }
        // Reads the DSP's current configuration, so it has to follow Initialize.
        PublishLayout(setup);
        m_bypassManager.Initialize(*m_dsp, sampleRate, setup.maxBlockSize);
        m_bypassManager.SetFadeTime(kBypassFadeMs);
    }

    // Makes the next snapshot mark every value as changed, including those that equal what the
    // variations already hold.
    m_fullSnapshot = false;
    // Runs before ApplySnapshot so that the values set up here are in place when the snapshot
    // collects the inputs.
    InitCustomPropertyValues();
    ApplySnapshot();
    if (m_dsp) {
        LockDSP();
        m_dsp->UpdateOutputParams();
        UnlockDSP();
    }
    // Forced, so it waits for the output lock instead of giving up when another thread holds it.
    UpdateOutputs(true);
    ResetOutputCCCache();

    m_prepared = true;
    UnlockProcessing();
    return true;
}

// Values that run with the audio set-up (hosted plug-ins) are shared with the DSP and with copies
// elsewhere: each gets the new set-up on a copy of its own, made under the input-objects lock and
// set up and swapped in outside it, as setting it up may call into a hosted plug-in.
void CAudioPluginInternalsBase::InitCustomPropertyValues() {
    using Value = DataModel::Objects::IDynamicPropertyValue;
    std::vector<std::pair<int, std::unique_ptr<Value>>> copies;
    {
        Core::CAutoLock inputs(m_inputObjectsLock);
        for (int i = 0; i < m_inputCustomProperties.GetCount(); ++i) {
            const auto *item = m_inputCustomProperties[i].GetCurrentItem();
            if (!item)
                continue;
            const Value &value = item->GetValue();
            // A value with neither interface does not depend on the audio set-up and is left as it
            // is, without a copy.
            if (value.GetInterface(ISampleRateValue::InterfaceID) || value.GetInterface(DSP::IAudioInit::InterfaceID))
                copies.emplace_back(i, std::unique_ptr<Value>(value.Clone()));
        }
    }
    const DSP::AudioInitConfig config = GetAudioInitConfig();
    for (auto &[index, copy] : copies) {
        if (!copy)
            continue;
        bool rateChanged = false;
        if (auto *rate = static_cast<ISampleRateValue *>(copy->GetInterface(ISampleRateValue::InterfaceID)))
            if (rate->GetSampleRate() != config.sampleRate) {
                rate->SetSampleRate(config.sampleRate);
                rateChanged = true;
            }
        auto *init = static_cast<DSP::IAudioInit *>(copy->GetInterface(DSP::IAudioInit::InterfaceID));
        if (init)
            init->Init(config);
        // When the rate already matched and there is nothing to initialise, the copy is dropped
        // and the property keeps its current value. Otherwise ownership of the copy passes to the
        // factory.
        if (init || rateChanged)
            m_inputCustomProperties[index].SetOwnedValue(copy.release());
    }
}

void CAudioPluginInternalsBase::PublishLayout(const DSP::CFilterSetup &setup) {
    const DSP::IIOConfiguration *layout = m_dsp->GetCurrentIOConfiguration();
    const int layoutInputs = layout ? layout->GetInputs().GetCount() : 0;
    const int layoutOutputs = layout ? layout->GetOutputs().GetCount() : 0;
    // Only -1 means "take it from the layout": with a layout of 2 inputs, -1 publishes 2, while an
    // explicit 0 publishes 0.
    m_inputChannels.SetValue(setup.inputChannels != -1 ? setup.inputChannels : layoutInputs);
    m_outputChannels.SetValue(setup.outputChannels != -1 ? setup.outputChannels : layoutOutputs);
    // Without a layout the bus count is 0 even if the setup names a channel count.
    m_inputBuses.SetValue(layout ? BusesCount(layout->GetInputBuses().GetCount(), layoutInputs) : 0);
    m_outputBuses.SetValue(layout ? BusesCount(layout->GetOutputBuses().GetCount(), layoutOutputs) : 0);
}

void CAudioPluginInternalsBase::LockProcessing() {
    m_processed = true;
    m_processingLock.Lock();
    m_processingLock.value = true;
    UpdateDisplayConnection();
}

// Tells the DSP only when the presence of readers changes. Without a DSP it returns before storing
// the new state, so the change is still reported once there is one.
void CAudioPluginInternalsBase::UpdateDisplayConnection() {
    const bool connected = m_displayReaders.HasReaders();
    if (connected == m_displayConnected || !m_dsp)
        return;
    m_displayConnected = connected;
    if (auto *display = dynamic_cast<DSP::IDisplayOutputs *>(m_dsp.Get())) {
        LockDSP();
        display->SetDisplayConnected(connected);
        UnlockDSP();
    }
}

void CAudioPluginInternalsBase::UnlockProcessing() {
    m_processingLock.Unlock();
    m_processed = true;
}

// Collects the changed inputs and returns null when there are none. In that case m_blockSnapshot
// stays null too, and AfterProcess does not swap the properties.
const DSP::IConstFilterPropertiesVariations *CAudioPluginInternalsBase::GetChangedProperties(int samplesCount) {
    m_blockSnapshot = nullptr;
    if (!m_dsp)
        return nullptr;
    DSP::CFilterProperties &end = m_variations.GetEnd();
    bool changed = false;
    if (m_inputParams) {
        Containers::IValueVector<double> &values = end.GetParamsValues();
        Containers::IVector<Core::IDirty> &flags = end.GetDirtyStates(DSP::kParamValues);
        // Plug-in parameter 0 has no counterpart in the DSP, so DSP value k comes from parameter k
        // + 1. With 5 plug-in parameters and 6 DSP values the count is 4, and the last step copies
        // parameter 4 into value 3.
        const int count =
            values.GetCount() < m_inputParams->GetCount() - 1 ? values.GetCount() : m_inputParams->GetCount() - 1;
        for (int k = 0; k < count; ++k) {
            const double value = m_inputParams->GetAt(k + 1).GetValue();
            if (value != values.GetValue(k)) {
                values.SetValue(k, value);
                flags.GetAt(k).SetDirty();
                changed = true;
            }
        }
    }
    if (HasInputObjects()) {
        Core::CAutoLock inputs(m_inputObjectsLock);
        // The bitwise | evaluates both sides, so each kind of object is collected even when an
        // earlier one has already reported a change.
        changed =
            TakeChangedItems(m_inputStrings, end.GetStringsValues(), end.GetDirtyStates(DSP::kStringValues)) | changed;
        changed =
            TakeChangedItems(m_inputCurves, end.GetCurvesValues(), end.GetDirtyStates(DSP::kCurveValues)) | changed;
        changed = TakeChangedItems(m_inputSurfaces, end.GetSurfacesValues(), end.GetDirtyStates(DSP::kSurfaceValues)) |
                  changed;
        changed = TakeChangedItems(m_inputCustomProperties, end.GetCustomPropertiesValues(),
                                   end.GetDirtyStates(DSP::kCustomPropertyValues)) |
                  changed;
    }
    // Until a full snapshot has been applied, unchanged values are sent as well, since the DSP has
    // not yet been given them.
    if (!m_fullSnapshot) {
        MarkAll(end);
        changed = true;
    }
    if (!changed)
        return nullptr;
    m_variations.ComputeVariations(samplesCount);
    m_blockSnapshot = &m_variations;
    return m_blockSnapshot;
}

// Registers the variations as the block's snapshot even if nothing changed, so AfterProcess swaps
// them in either case.
DSP::CFilterPropertiesVariations &CAudioPluginInternalsBase::TakeBlockVariations() {
    m_blockSnapshot = &m_variations;
    return m_variations;
}

// Applies the inputs outside a block, hence 0 samples and only the end values. No AfterProcess
// follows, so it clears the block snapshot and swaps the properties itself.
void CAudioPluginInternalsBase::ApplySnapshot() {
    // A non-null result also implies that m_dsp is set, which the body relies on.
    if (GetChangedProperties(0)) {
        m_fullSnapshot = true;
        LockDSP();
        m_dsp->SetInputValues(m_variations.GetEndProperties());
        UnlockDSP();
    }
    m_blockSnapshot = nullptr;
    m_variations.SwapProperties();
}

// Locking is optional. m_useDSPLock must not change between this call and the matching UnlockDSP,
// or the lock and unlock would not pair up.
void CAudioPluginInternalsBase::LockDSP() {
    if (m_useDSPLock)
        m_dspLock.Lock();
}

void CAudioPluginInternalsBase::UnlockDSP() {
    if (m_useDSPLock)
        m_dspLock.Unlock();
}

void CAudioPluginInternalsBase::AfterProcess(int samplesCount) {
    // Frames are counted here only when the DSP brings no refresh clock of its own, the same
    // choice as GetOutputsRefreshClock makes.
    if (!m_dsp || !m_dsp->GetOutputsRefreshClock())
        m_outputDataSync.AddFrames(samplesCount);
    if (m_blockSnapshot) {
        m_blockSnapshot = nullptr;
        m_variations.SwapProperties();
    }
}

DSP::IOutputDataSync &CAudioPluginInternalsBase::GetOutputsRefreshClock() {
    if (m_dsp)
        if (DSP::IOutputDataSync *clock = m_dsp->GetOutputsRefreshClock())
            return *clock;
    return m_outputDataSync;
}

// Returns false only when the output objects are locked elsewhere and force is off. Secondary
// values have been updated by then, and the dirty flags of the objects are untouched, so a later
// call still finds those changes.
bool CAudioPluginInternalsBase::UpdateOutputs(bool force) {
    if (!m_dsp)
        return true;
    const DSP::CConstParamValues &secondary = m_dsp->GetSecondaryOutputParamsValues();
    const int secondaryCount =
        secondary.GetCount() < m_secondaryOutputs.GetCount() ? secondary.GetCount() : m_secondaryOutputs.GetCount();
    for (int i = 0; i < secondaryCount; ++i)
        m_secondaryOutputs[i].SetValue(secondary.GetValue(i));
    if (!HasOutputObjects())
        return true;

    if (force)
        m_outputObjectsLock.Lock();
    else if (!m_outputObjectsLock.TryLock())
        return false;
    {
        LockDSP();
        DSP::IFilter &dsp = *m_dsp;
        // Has to come before the dirty states are read, as they tell which outputs the update
        // changed.
        dsp.UpdateOutputData();
        PointAtChangedOutputs(m_outputStrings, dsp.GetOutputStringsValues(), dsp.GetOutputStringsDirtyStates());
        PointAtChangedOutputs(m_outputCurves, dsp.GetOutputCurves(), dsp.GetOutputCurvesDirtyStates());
        PointAtChangedOutputs(m_outputSurfaces, dsp.GetOutputSurfaces(), dsp.GetOutputSurfacesDirtyStates());
        PointAtChangedOutputs(m_outputCustomProperties, dsp.GetOutputCustomPropertiesValues(),
                              dsp.GetOutputCustomPropertiesDirtyStates());
        UnlockDSP();
    }
    m_outputObjectsLock.Unlock();

    // Listeners are notified after both locks are released, so they do not run while this thread
    // holds either.
    NotifyChangedOutputs(m_outputStrings);
    NotifyChangedOutputs(m_outputCurves);
    NotifyChangedOutputs(m_outputSurfaces);
    NotifyChangedOutputs(m_outputCustomProperties);
    return true;
}

void CAudioPluginInternalsBase::ResetOutputCCCache() {
    // MIDI controller values run from 0 to 127, so -1 cannot be mistaken for one.
    for (int &value : m_outputCCCache)
        value = -1;
}

} // namespace Wexel::Audio::Plugin
