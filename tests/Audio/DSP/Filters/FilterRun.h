#pragma once
// A filter run the way the plug-in layer runs it (through CBlockDriver), on owned streams: whole
// signals in, whole signals out, block by block.

#include "Audio/DSP/Support/BlockDriver.h"
#include "Audio/DSP/Support/TestStreams.h"

#include "Wexel/Audio/DSP/Filter.h"
#include "Wexel/Core/Events/Dirty.h"
#include "Wexel/DataModel/DSP/FilterSetup.h"
#include "Wexel/Math/Functions/Function.h"

#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

namespace DSPTest {

using CSignals = std::vector<std::vector<float>>;

class CFilterRun {
public:
    // Initialised with the defaults of every parameter.
    CFilterRun(IFilter &filter, double sampleRate, bool resetValues = true)
        : m_filter(filter), m_driver(filter), m_sampleRate(sampleRate) {
        CFilterSetup setup;
        setup.resetInputValues = resetValues;
        setup.maxBlockSize = 4096;
        m_driver.Initialize(sampleRate, setup);
    }

    // Applies the values at once, outside processing.
    void Set(int index, double value) {
        m_driver.SetParam(index, value);
        m_driver.ApplyNow();
    }
    // The values glide across the next block.
    void Glide(int index, double value) { m_driver.SetParam(index, value); }

    // One block over every channel of the signals.
    CSignals Process(const CSignals &input) {
        const int32_t n = input.empty() ? 0 : static_cast<int32_t>(input[0].size());
        m_inputs = MakeStreams(input);
        m_outputs = MakeStreams(CSignals(input.size(), std::vector<float>(n, 0.0f)));
        m_driver.RunBlock(&m_inputs, m_outputs, n);
        CSignals output;
        for (int i = 0; i < m_outputs.GetCount(); ++i)
            output.push_back(Read(m_outputs.GetAt(i), n));
        return output;
    }

    // One block of one channel; the output by value.
    std::vector<float> ProcessChannel(const std::vector<float> &input) { return Process(CSignals{input})[0]; }

    // Runs prepared streams (no allocation by the test itself).
    void Process(CDynamicAudioStreams &inputs, CDynamicAudioStreams &outputs, int32_t n) {
        m_driver.RunBlock(&inputs, outputs, n);
    }

    const Wexel::Math::IFunction &Curve(int index) const { return m_filter.GetOutputCurves().GetValue(index); }
    // Refreshes the curves and returns the dirty flags, cleared afterwards as the plug-in layer does.
    std::vector<bool> RefreshCurves() {
        m_filter.UpdateOutputData();
        std::vector<bool> dirty;
        auto &states = m_filter.GetOutputCurvesDirtyStates();
        for (int i = 0; i < states.GetCount(); ++i) {
            dirty.push_back(states.GetAt(i).IsDirty());
            states.GetAt(i).ClearDirty();
        }
        return dirty;
    }

    // The response of a two-channel filter at a frequency, from cleared states: a cosine on
    // channel 0 and a sine on channel 1, run until the transient has died away; their last
    // outputs give H(e^jw) e^(jwn).
    std::complex<double> Measure(double frequency, int samples = 1 << 14) {
        m_filter.Reset();
        const double w = 2 * 3.141592653589793 * frequency / m_sampleRate;
        CSignals input(2, std::vector<float>(samples));
        for (int n = 0; n < samples; ++n) {
            input[0][n] = static_cast<float>(std::cos(w * n));
            input[1][n] = static_cast<float>(std::sin(w * n));
        }
        const CSignals output = Process(input);
        return std::complex<double>(output[0].back(), output[1].back()) * std::polar(1.0, -w * (samples - 1));
    }

    CBlockDriver &Driver() { return m_driver; }

private:
    IFilter &m_filter;
    CBlockDriver m_driver;
    double m_sampleRate;
    CDynamicAudioStreams m_inputs;
    CDynamicAudioStreams m_outputs;
};

inline std::vector<float> Tone(double frequency, double sampleRate, int samples, int start = 0) {
    std::vector<float> tone(samples);
    for (int n = 0; n < samples; ++n)
        tone[n] = static_cast<float>(std::sin(2 * 3.141592653589793 * frequency * (n + start) / sampleRate));
    return tone;
}

// One step of a scripted run: a parameter change (param < 0: none), applied at once or gliding
// across the block, then a block of `samples` samples.
struct SScriptStep {
    int param;
    double value;
    bool glide;
    int samples;
};

// The test signal of channel c at sample n for comparing processing paths bit for bit: a tone
// and a pseudo-random part of its own per channel, with denormal and negative-zero samples, and a
// silent stretch in which the filters' states decay through the flush threshold.
inline float PathSignal(int c, int n) {
    if (n % 1000 == 999)
        return c % 2 ? -0.0f : 1e-40f;
    if (n >= 30000 && n < 60000)
        return 0.0f;
    const uint32_t noise = static_cast<uint32_t>(n + 7919 * c) * 2654435761u;
    return static_cast<float>(0.6 * std::sin(0.01 * (c + 1) * n) + 0.3 * (noise / 4294967296.0 - 0.5));
}

// Runs the script on a filter of `channels` channels at 44.1 kHz and returns every channel's output;
// channels from `signals` on (all by default) get zeros.
inline CSignals RunScript(IFilter &filter, int channels, const std::vector<SScriptStep> &script, int signals = -1) {
    CFilterRun run(filter, 44100);
    CSignals output(channels);
    int start = 0;
    for (const SScriptStep &step : script) {
        if (step.param >= 0) {
            if (step.glide)
                run.Glide(step.param, step.value);
            else
                run.Set(step.param, step.value);
        }
        CSignals input(channels, std::vector<float>(step.samples));
        for (int c = 0; c < channels; ++c)
            for (int n = 0; n < step.samples; ++n)
                input[c][n] = signals < 0 || c < signals ? PathSignal(c, start + n) : 0.0f;
        const CSignals block = run.Process(input);
        for (int c = 0; c < channels; ++c)
            output[c].insert(output[c].end(), block[c].begin(), block[c].end());
        start += step.samples;
    }
    return output;
}

} // namespace DSPTest
