// Reads a processor I/O map from a fuzzed document. A map read holds its counts and channels in
// range, its maps as long as its counts, routes a block without reading or writing outside the
// streams, and writes itself back into a document it reads again equal.

#include "FuzzSupport.h"

#include "Wexel/Audio/DSP/ProcessContext.h"
#include "Wexel/Audio/DSP/ProcessorIOMap.h"
#include "Wexel/Audio/DSP/Streams/DynamicAudioStream.h"
#include "Wexel/DataModel/DSP/IOConfiguration.h"

using namespace FuzzSupport;
using Wexel::Audio::DSP::CDynamicAudioStreams;
using Wexel::Audio::DSP::CIOConfiguration;
using Wexel::Audio::DSP::CProcessContext;
using Wexel::Audio::DSP::CProcessorIOMap;

namespace {

// Two inputs and three outputs; each output a copy of the input of its index, where there is one.
class CCopier : public Wexel::Audio::DSP::IRoutedProcessor {
public:
    const Wexel::Audio::DSP::IIOConfiguration *GetCurrentIOConfiguration() const override { return &m_layout; }
    void Process(const CProcessContext &context) override {
        for (int j = 0; j < context.outputs->GetCount(); ++j) {
            auto &out = context.outputs->GetAt(j);
            float *samples = out.GetSamples();
            for (int n = 0; n < context.samplesCount; ++n) {
                float x = 0.0f;
                if (context.inputs && j < context.inputs->GetCount()) {
                    const auto &in = context.inputs->GetAt(j);
                    x = in.GetConstSamples()[n * in.GetStride()];
                }
                samples[n * out.GetStride()] = x;
            }
        }
    }

private:
    CIOConfiguration m_layout{2, 3};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    COptions options;
    CProcessorIOMap map;
    if (!ReadInput(data, size, map, options))
        return 0;
    for (int32_t count : {map.GetInputsCount(), map.GetOutputsCount()})
        Check(count >= -1 && count <= CProcessorIOMap::MaxChannels, "counts stay in range");
    for (int32_t i = 0; i < CProcessorIOMap::MaxChannels + 2; ++i) {
        Check(map.GetInputMap(i) >= -1 && map.GetInputMap(i) < CProcessorIOMap::MaxChannels, "input channels in range");
        Check(map.GetOutputMap(i) >= -1 && map.GetOutputMap(i) < CProcessorIOMap::MaxChannels,
              "output channels in range");
        Check(i < map.GetInputsCount() || map.GetInputMap(i) == -1, "the input map is as long as its count");
        Check(i < map.GetOutputsCount() || map.GetOutputMap(i) == -1, "the output map is as long as its count");
    }
    CDynamicAudioStreams inputs(3);
    CDynamicAudioStreams outputs(2);
    CDynamicAudioStreams spare(2);
    for (auto *streams : {&inputs, &outputs, &spare})
        for (int c = 0; c < streams->GetCount(); ++c) {
            (*streams)[c].SetSamplesCount(8);
            for (int n = 0; n < 8; ++n)
                (*streams)[c].GetSamples()[n] = static_cast<float>(c);
        }
    CProcessContext context;
    context.inputs = &inputs;
    context.outputs = &outputs;
    context.samplesCount = 8;
    CCopier copier;
    map.Process(copier, context, &spare);

    std::string text;
    auto reloaded = Rewrite(options.mode, text, [&](IWriteDataStream &out) { return map.SerializeTo(out); });
    Check(reloaded != nullptr, "a map read writes itself");
    CProcessorIOMap again;
    Check(again.DeSerializeFrom(*reloaded), "a map written reads back");
    Check(again == map, "a map written reads back equal");
    return 0;
}
