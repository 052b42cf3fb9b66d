#pragma once

#include "Wexel/Audio/DSP/BaseCoreDSPFilter.h"
#include "Wexel/Audio/DSP/FilterProperties.h"
#include "Wexel/Audio/DSP/ProcessorIOMap.h"
#include "Wexel/Core/Ownership/RefCountItem.h"
#include "Wexel/DataModel/DSP/ProcessInfo.h"

namespace Wexel::Audio::Plugin {
class IAudioProcessor;
}

namespace PluginSlotEffect {

// The test effect's DSP: two channels and one input custom property, the plug-in slot (exported to
// skins as "dsp.input_property0"), whose value holds a hosted plug-in. Every block passes through
// the hosted plug-in's processor, routed by the value's I/O map, once the value has prepared it for
// an audio set-up; otherwise the audio passes unchanged. The value is held, with a reference of the
// filter's own, from the block that brings it until the block that brings the next one; its I/O map
// is copied then, the one allocation a block may make.
class CPluginSlotEffect : public Wexel::Audio::DSP::CBaseCoreDSPFilter {
public:
    CPluginSlotEffect();
    CPluginSlotEffect(const CPluginSlotEffect &other);
    CPluginSlotEffect &operator=(const CPluginSlotEffect &) = delete;
    ~CPluginSlotEffect() override;

    IFilter *Clone() const override;
    const Wexel::Audio::DSP::IConstFilterProductInfo &GetProductInfo() const override;
    const Wexel::Audio::DSP::IProcessInfo *GetProcessInfo() const override { return &m_processInfo; }
    void SetInputValues(const Wexel::Audio::DSP::IConstFilterProperties &values) override;
    // The hosted plug-in's, 0 without one.
    int32_t GetLatency() const override;
    int32_t GetTailLength() const override;

protected:
    void ProcessCore(const Wexel::Audio::DSP::CProcessContext &context) override;

private:
    // The processor of the slot's plug-in when it is loaded and prepared, else null.
    Wexel::Audio::Plugin::IAudioProcessor *GetHostedProcessor() const;

    Wexel::Core::RefCountItemPtr<const Wexel::DataModel::Objects::IDynamicPropertyValue &> m_slot;
    Wexel::Audio::DSP::CProcessorIOMap m_ioMap;
    Wexel::Audio::DSP::CProcessInfo m_processInfo;
};

} // namespace PluginSlotEffect
