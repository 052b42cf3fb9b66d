#pragma once

#include "QuarvexHost/AudioFormat.h"
#include "QuarvexHost/AudioInput.h"
#include "QuarvexHost/CollectingRenderer.h"
#include "QuarvexHost/WaveSource.h"

#include <control.h>
#include <strmif.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace QuarvexHost {

// What came out of a graph run (the samples stay empty when a sink took them).
struct SGraphOutput {
    SAudioFormat format;
    std::vector<uint8_t> samples;
    std::vector<SReceivedSample> received;
    double seconds = 0;
};

// The parts of a running graph that a check steers.
struct SRunningGraph {
    IMediaControl *control;
    CCollectingRenderer *renderer;
    IPin *pluginInput;
};

// Steers a running graph on the thread that runs it, while the renderer holds a sample back (and
// the plug-in's streaming thread with it): false with the failure in error. Setting *ended tells
// the runner that the stream will not reach its end: the graph is then stopped without waiting
// for it.
using TSteer = std::function<bool(const SRunningGraph &graph, bool *ended, std::string *error)>;

// Plays audio through one filter in a graph of the system's filter graph manager: the host's wave
// source, the filter, the host's collecting renderer, connected directly (no converter is added),
// free-running (no reference clock), until the end of the stream reaches the renderer.
class CGraphRunner {
public:
    CGraphRunner(int framesPerBlock, double timeoutSeconds)
        : m_framesPerBlock(framesPerBlock), m_timeoutSeconds(timeoutSeconds) {}

    // Frames of an effect's tail kept after the input's end (all when negative, the default).
    void SetTailLimit(int64_t frames) { m_tailLimit = frames; }
    // Runs on the source's thread before each block, between the blocks the filter receives.
    void SetBeforeBlock(TBeforeBlock beforeBlock) { m_beforeBlock = std::move(beforeBlock); }
    // Steers the graph once the renderer has received the samples and holds the next one back.
    void SetSteering(int64_t afterSamples, TSteer steer) {
        m_steerAfter = afterSamples;
        m_steer = std::move(steer);
    }

    // False, with the reason in error, when the graph cannot be built or run, reports an error, or
    // delivers nothing to the renderer for the timeout before its end.
    bool Run(IBaseFilter *filter, const SAudioFormat &format, const std::vector<uint8_t> &samples, SGraphOutput *output,
             std::string *error) const;
    // The same from an input read block by block; with a sink, the output goes to the sink as it
    // comes (a failed sink stops the run with an error) instead of into the output's samples.
    bool Run(IBaseFilter *filter, const SAudioFormat &format, const IAudioInput &input, TSampleSink sink,
             SGraphOutput *output, std::string *error) const;
    // Builds and connects the graph for the format, then takes it apart without running it.
    bool Connect(IBaseFilter *filter, const SAudioFormat &format, std::string *error) const;

private:
    int m_framesPerBlock;
    double m_timeoutSeconds;
    TBeforeBlock m_beforeBlock;
    int64_t m_tailLimit = -1;
    int64_t m_steerAfter = 0;
    TSteer m_steer;
};

// The first pin of a filter in a direction, with a reference; null when it has none.
IPin *FindPin(IBaseFilter *filter, PIN_DIRECTION direction);

} // namespace QuarvexHost
