#pragma once

#include "Wexel/Audio/DSP/ProcessorIOMap.h"
#include "Wexel/Audio/Plugin/AudioProcessor.h"

namespace Wexel::Audio::PluginHost {

// A hosted plug-in's audio processor as a processor I/O map's routing step runs it.
class CRoutedAudioProcessor : public DSP::IRoutedProcessor {
public:
    explicit CRoutedAudioProcessor(Plugin::IAudioProcessor &processor) : m_processor(processor) {}

    const DSP::IIOConfiguration *GetCurrentIOConfiguration() const override {
        return m_processor.GetCurrentIOConfiguration();
    }
    void Process(const DSP::CProcessContext &context) override { m_processor.Process(context); }

private:
    Plugin::IAudioProcessor &m_processor;
};

} // namespace Wexel::Audio::PluginHost
