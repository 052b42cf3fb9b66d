#pragma once

#include "Wexel/Audio/DSP/Algorithm/Denormal.h"
#include "Wexel/Audio/DSP/Algorithm/PolynomialDifference.h"
#include "Wexel/Audio/DSP/FilterPropertiesVariations.h"
#include "Wexel/Audio/DSP/ProcessContext.h"
#include "Wexel/Audio/DSP/Streams/AudioStream.h"
#include "Wexel/Core/Containers/ValueVector.h"
#include "Wexel/Core/Containers/Vector.h"

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace Wexel::Audio::DSP::Algorithm {

// Where one channel of a block lies: its first sample and the distance between samples.
template <class T> struct CFrameChannel {
    T *samples = nullptr;
    int stride = 0;
};

// The channels of one block as the per-frame driver hands them to a filter's steady-block routine.
struct CFrameBlock {
    const CFrameChannel<const float> *inputs = nullptr;
    const CFrameChannel<float> *outputs = nullptr;
    int inputsCount = 0;
    int outputsCount = 0;
    int samplesCount = 0;
};

// Runs step(frame) on every frame of a block as the per-frame driver runs a filter's ProcessFrame:
// the inputs are read into frame (entries from the inputs up to the outputs set to 0), step works
// on it in place and the outputs are written from it, a double's flushed to +0.0 when its float has
// all exponent bits zero; after(f) follows frame f. Inputs and Outputs are the block's channel
// counts, or -1 to read them from the block; frame holds at least the larger count. The filters'
// steady-block routines run their loops through it, with their states in locals.
template <class Sample, int Inputs, int Outputs, class Step, class After>
void RunFrameBlock(const CFrameBlock &block, Sample *frame, Step &&step, After &&after) {
    const int inputs = Inputs >= 0 ? Inputs : block.inputsCount;
    const int outputs = Outputs >= 0 ? Outputs : block.outputsCount;
    constexpr int Kept = Inputs >= 0 ? Inputs : 1;
    constexpr int KeptOutputs = Outputs >= 0 ? Outputs : 1;
    // Copies of the channel tables, so that they stay in registers.
    CFrameChannel<const float> keptInputs[Kept];
    CFrameChannel<float> keptOutputs[KeptOutputs];
    const CFrameChannel<const float> *in = block.inputs;
    const CFrameChannel<float> *out = block.outputs;
    if constexpr (Inputs >= 0) {
        for (int i = 0; i < Inputs; ++i)
            keptInputs[i] = block.inputs[i];
        in = keptInputs;
    }
    if constexpr (Outputs >= 0) {
        for (int j = 0; j < Outputs; ++j)
            keptOutputs[j] = block.outputs[j];
        out = keptOutputs;
    }
    for (int f = 0; f < block.samplesCount; ++f) {
        const std::ptrdiff_t offset = f;
        for (int i = 0; i < inputs; ++i)
            frame[i] = static_cast<Sample>(in[i].samples[offset * in[i].stride]);
        for (int i = inputs; i < outputs; ++i)
            frame[i] = Sample(0);
        step(frame);
        for (int j = 0; j < outputs; ++j) {
            if constexpr (std::is_same_v<Sample, float>)
                out[j].samples[offset * out[j].stride] = frame[j];
            else
                out[j].samples[offset * out[j].stride] = FlushDenormal(static_cast<float>(frame[j]));
        }
        after(f);
    }
}

template <class Sample, int Inputs, int Outputs, class Step>
void RunFrameBlock(const CFrameBlock &block, Sample *frame, Step &&step) {
    RunFrameBlock<Sample, Inputs, Outputs>(block, frame, step, [](int) {});
}

// How a per-frame driver is built.
struct CPerFrameDriverSetup {
    // Channels read into each frame.
    int inputsCount = 0;
    // Channels written from each frame.
    int outputsCount = 0;
    // Derived values are recomputed every 2^updateShift frames of a ramp (low 5 bits used).
    int updateShift = 0;
};

// Turns a filter's frame routine into block processing. A frame is the values of every channel
// at one sample instant, in precision Sample (the streams always carry floats). The filter class
// given to Process supplies, bound at compile time:
//   void ProcessFrame(Sample *frame): in place; entries below inputsCount hold the inputs and the
//     entries above them 0; entries below outputsCount receive the outputs.
//   void SetupRamp(const Containers::IConstValueVector<double> &increments, int element): stores
//     the per-sample increments of ramp order element - 1 (one per input parameter, in parameter
//     units) as the filter's ramp element `element`. The block's changes are polynomials in the
//     sample offset; the driver hands over their differences (CPolynomialDifference), so that the
//     elements advanced from the top down follow the polynomials sample by sample.
//   void AdvanceRamp(int element): moves ramp element `element` by element `element + 1`.
//   void UpdateDerivedValues() (optional): recomputes what depends on ramp element 0; a filter
//     with nothing to derive leaves it out.
//   bool ProcessSteadyBlock(const CFrameBlock &block) (optional): a block without a ramp, processed
//     exactly as ProcessFrame would process it frame by frame (through RunFrameBlock), with the
//     filter's state kept in locals; or false, with nothing changed, to leave it to ProcessFrame.
// A filter that keeps these private declares the driver a friend. The block's exact values reach
// the filter through its SetInputValues, at the block's start and again at its end.
// The double-precision driver flushes each output sample whose exponent bits are all zero to +0.0;
// the single-precision one stores what the frame routine wrote, which then does the flushing.
template <class Sample> class PerFrameDriver {
    static_assert(std::is_same_v<Sample, float> || std::is_same_v<Sample, double>,
                  "frames are single or double precision");

public:
    explicit PerFrameDriver(const CPerFrameDriverSetup &setup) : m_updateMask((1 << (setup.updateShift & 31)) - 1) {
        Resize(setup.inputsCount, setup.outputsCount);
    }

    // Sizes the frame and the channel tables; called when the filter is initialised. New frame
    // entries are 0.
    void Resize(int inputsCount, int outputsCount) {
        m_inputsCount = inputsCount < 0 ? 0 : inputsCount;
        m_outputsCount = outputsCount < 0 ? 0 : outputsCount;
        m_frame.resize(m_inputsCount > m_outputsCount ? m_inputsCount : m_outputsCount, Sample(0));
        m_inputs.resize(m_inputsCount);
        m_outputs.resize(m_outputsCount);
    }

    int GetInputsCount() const { return m_inputsCount; }
    int GetOutputsCount() const { return m_outputsCount; }

    // One block, never split. Nothing is written when either stream list is missing or shorter
    // than the channel counts; the block's end values still reach the filter. Allocates nothing.
    template <class Filter> void Process(Filter &filter, const CProcessContext &context) {
        if (context.inputs == nullptr || context.outputs == nullptr || context.inputs->GetCount() < m_inputsCount ||
            context.outputs->GetCount() < m_outputsCount) {
            // The block is dropped, its values are not: the filter would otherwise keep the old
            // ones until the next change.
            if (context.changes != nullptr)
                filter.SetInputValues(context.changes->GetEndProperties());
            return;
        }

        int rampOrders = 0;
        if (context.changes != nullptr) {
            filter.SetInputValues(context.changes->GetStartProperties());
            const CConstVariations &coefficients = context.changes->GetVariations(kParamValues);
            rampOrders = std::min(coefficients.GetCount(), CPolynomialDifference::kMaxOrder);
            for (int k = 0; k < rampOrders; ++k)
                filter.SetupRamp(CPolynomialDifference(coefficients, rampOrders, k + 1), k + 1);
        }

        for (int i = 0; i < m_inputsCount; ++i) {
            const IAudioStream &stream = context.inputs->GetAt(i);
            m_inputs[i] = {stream.GetConstSamples(), stream.GetStride()};
        }
        for (int j = 0; j < m_outputsCount; ++j) {
            IAudioStream &stream = context.outputs->GetAt(j);
            m_outputs[j] = {stream.GetSamples(), stream.GetStride()};
        }
        const CFrameBlock block{m_inputs.data(), m_outputs.data(), m_inputsCount, m_outputsCount, context.samplesCount};

        if (rampOrders > 0)
            RunFrames<true>(filter, block, rampOrders);
        else if (!ProcessSteadyBlock(filter, block, 0))
            RunFrames<false>(filter, block, 0);

        if (context.changes != nullptr)
            filter.SetInputValues(context.changes->GetEndProperties());
    }

private:
    // Chosen when the filter has derived values; a member, so that a friend filter's private
    // routine is found too.
    template <class Filter>
    static auto UpdateDerivedValues(Filter &filter, int) -> decltype(filter.UpdateDerivedValues(), void()) {
        filter.UpdateDerivedValues();
    }
    template <class Filter> static void UpdateDerivedValues(Filter &, long) {}

    template <class Filter>
    static auto ProcessSteadyBlock(Filter &filter, const CFrameBlock &block, int)
        -> decltype(bool(filter.ProcessSteadyBlock(block))) {
        return filter.ProcessSteadyBlock(block);
    }
    template <class Filter> static bool ProcessSteadyBlock(Filter &, const CFrameBlock &, long) { return false; }

    // The common layouts run with their channel counts known at compile time.
    template <bool Ramping, class Filter> void RunFrames(Filter &filter, const CFrameBlock &block, int rampOrders) {
        const int inputs = m_inputsCount;
        const int outputs = m_outputsCount;
        if (inputs == 1 && outputs == 1)
            RunFrames<Ramping, 1, 1>(filter, block, rampOrders);
        else if (inputs == 2 && outputs == 2)
            RunFrames<Ramping, 2, 2>(filter, block, rampOrders);
        else if (inputs == 2 && outputs == 1)
            RunFrames<Ramping, 2, 1>(filter, block, rampOrders);
        else if (inputs == 4 && outputs == 2)
            RunFrames<Ramping, 4, 2>(filter, block, rampOrders);
        else
            RunFrames<Ramping, -1, -1>(filter, block, rampOrders);
    }

    // Inputs and Outputs are the channel counts, or -1 for the counts of the set-up.
    template <bool Ramping, int Inputs, int Outputs, class Filter>
    void RunFrames(Filter &filter, const CFrameBlock &block, int rampOrders) {
        const auto step = [&filter](Sample *frame) { filter.ProcessFrame(frame); };
        if constexpr (Ramping) {
            RunFrameBlock<Sample, Inputs, Outputs>(block, m_frame.data(), step, [&](int f) {
                for (int k = rampOrders - 1; k >= 0; --k)
                    filter.AdvanceRamp(k);
                if ((f & m_updateMask) == 0)
                    UpdateDerivedValues(filter, 0);
            });
        } else {
            static_cast<void>(rampOrders);
            RunFrameBlock<Sample, Inputs, Outputs>(block, m_frame.data(), step);
        }
    }

    std::vector<Sample> m_frame;
    std::vector<CFrameChannel<const float>> m_inputs;
    std::vector<CFrameChannel<float>> m_outputs;
    int m_updateMask;
    int m_inputsCount = 0;
    int m_outputsCount = 0;
};

} // namespace Wexel::Audio::DSP::Algorithm
