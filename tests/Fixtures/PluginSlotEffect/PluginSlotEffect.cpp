/*
 * Passes stereo audio through whichever plug-in the custom property slot holds. A block's property
 * changes go through SetInputValues, which replaces the held value and its routing map;
 * ProcessCore then asks GetHostedProcessor whether there is a prepared processor and either routes
 * the block through it or copies input to output. Latency and tail length use the same check, so
 * they follow the current slot.
 */
#include "Fixtures/PluginSlotEffect/PluginSlotEffect.h"

#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/Audio/DSP/FilterPropertiesVariations.h"
#include "Wexel/Audio/DSP/ProcessContext.h"
#include "Wexel/Audio/DSP/Streams/StreamFunctions.h"
#include "Wexel/Audio/Plugin/AudioPlugin.h"
#include "Wexel/Audio/Plugin/AudioProcessor.h"
#include "Wexel/Audio/PluginHost/AudioPluginPropertyValue.h"
#include "Wexel/Audio/PluginHost/RoutedAudioProcessor.h"
#include "Wexel/DataModel/Objects/CustomPropertyInfo.h"
#include "Wexel/DataModel/Objects/DynamicPropertyValue.h"

namespace PluginSlotEffect {

namespace {

using Wexel::Audio::PluginHost::CAudioPluginPropertyValue;

constexpr int kChannels = 2;

// Gives the slot's value as a hosted plug-in value. The cast relies on GetInterface having been
// asked for exactly that class, and callers must handle null.
const CAudioPluginPropertyValue *
HostedValue(const Wexel::Core::IRefCountItem<const Wexel::DataModel::Objects::IDynamicPropertyValue &> *slot) {
    if (!slot)
        return nullptr;
    return static_cast<const CAudioPluginPropertyValue *>(
        slot->GetValue().GetInterface(CAudioPluginPropertyValue::ClassID));
}

} // namespace

CPluginSlotEffect::CPluginSlotEffect() : m_processInfo(kChannels, kChannels) {
    // This single entry is the slot that SetInputValues reads at index 0.
    m_inputCustomPropertyInfos.Add(Wexel::DataModel::Objects::CCustomPropertyInfo("Plug-In", "the hosted plug-in"));
}

// A clone starts with the same slot and routing map, so it needn't wait for the property to be
// sent again.
CPluginSlotEffect::CPluginSlotEffect(const CPluginSlotEffect &other)
    : IFilter(), CBaseCoreDSPFilter(other), m_slot(other.m_slot), m_ioMap(other.m_ioMap),
      m_processInfo(other.m_processInfo) {}

CPluginSlotEffect::~CPluginSlotEffect() = default;

Wexel::Audio::DSP::IFilter *CPluginSlotEffect::Clone() const {
    return new CPluginSlotEffect(*this);
}

const Wexel::Audio::DSP::IConstFilterProductInfo &CPluginSlotEffect::GetProductInfo() const {
    static const Wexel::Audio::DSP::CFilterProductInfo info(
        "Vorlin Audio", "Plug-In Slot", "1.0", "Copyright (c) 2026 Vorlin Audio", "",
        Wexel::Audio::DSP::CFilterProductInfo::UnspecifiedCategory, "");
    return info;
}

void CPluginSlotEffect::SetInputValues(const Wexel::Audio::DSP::IConstFilterProperties &values) {
    CBaseCoreDSPFilter::SetInputValues(values);
    // Without a change to the custom properties, the held value and its map stay in use.
    if (!values.IsDirty(Wexel::Audio::DSP::kCustomPropertyValues))
        return;
    const auto &slots = values.GetCustomPropertiesValues();
    // An empty list clears the slot. The old map then remains but goes unread, since ProcessCore
    // uses it only with a hosted processor.
    m_slot.Set(slots.GetCount() > 0 ? slots.GetValue(0) : nullptr);
    if (const CAudioPluginPropertyValue *value = HostedValue(m_slot.Get()))
        m_ioMap = value->GetIOMap();
}

Wexel::Audio::Plugin::IAudioProcessor *CPluginSlotEffect::GetHostedProcessor() const {
    const CAudioPluginPropertyValue *value = HostedValue(m_slot.Get());
    // Written as a negated comparison so that a NaN sample rate also counts as not prepared.
    if (!value || !(value->GetAudioInitConfig().sampleRate > 0.0))
        return nullptr;
    Wexel::Audio::Plugin::IAudioPlugin *plugin = value->GetAudioPlugin();
    return plugin ? &plugin->GetAudioProcessor() : nullptr;
}

int32_t CPluginSlotEffect::GetLatency() const {
    const Wexel::Audio::Plugin::IAudioProcessor *processor = GetHostedProcessor();
    return processor ? processor->GetLatency() : 0;
}

int32_t CPluginSlotEffect::GetTailLength() const {
    const Wexel::Audio::Plugin::IAudioProcessor *processor = GetHostedProcessor();
    return processor ? processor->GetTailLength() : 0;
}

void CPluginSlotEffect::ProcessCore(const Wexel::Audio::DSP::CProcessContext &context) {
    // Applied before the stream check, so a block without audio still updates the slot. The end
    // values govern the whole block.
    if (context.changes)
        SetInputValues(context.changes->GetEndProperties());
    if (!context.inputs || !context.outputs)
        return;
    if (Wexel::Audio::Plugin::IAudioProcessor *processor = GetHostedProcessor()) {
        Wexel::Audio::PluginHost::CRoutedAudioProcessor routed(*processor);
        m_ioMap.Process(routed, context, nullptr);
        return;
    }
    Wexel::Audio::DSP::CopyStreamsAndClearRest(*context.inputs, *context.outputs, context.samplesCount);
}

} // namespace PluginSlotEffect
