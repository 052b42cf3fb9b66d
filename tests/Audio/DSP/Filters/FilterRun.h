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

} // namespace DSPTest
