/*
 * Keeps a short history of each channel's input so that bypassed audio comes out as late as the
 * delay asks. Feed and Bypass both write the block into the rings, Bypass also reads them, and
 * Flush pushes zeros through in place of inputs. Configure sizes and clears the rings but sets no
 * delay, so SetDelay has to follow before a new channel is delayed. All channels share m_tail,
 * which Feed and Bypass reset when inputs arrive and Flush counts up.
 */
#include "Wexel/Audio/DSP/Streams/BypassDelayLine.h"

#include "Wexel/Audio/DSP/ProcessContext.h"
#include "Wexel/Audio/DSP/Streams/StreamFunctions.h"

#include <algorithm>

namespace Wexel::Audio::DSP {

namespace {

int InputsCount(const CProcessContext &context) {
    return context.inputs ? context.inputs->GetCount() : 0;
}
int OutputsCount(const CProcessContext &context) {
    return context.outputs ? context.outputs->GetCount() : 0;
}

// The sample the ring delays by delay, read before the current sample is written.
float ReadDelayed(const Core::TCircularBuffer<float> &ring, int32_t delay) {
    // The current sample is not in the ring yet, hence the + 1: a delay of 1 reads the write index
    // itself. The mask wraps an index below zero: with mask 7, write index 2 and delay 5, -2
    // becomes 6.
    return ring[(ring.GetWriteIndex() - delay + 1) & ring.GetMask()];
}

} // namespace

CBypassDelayLine::CBypassDelayLine(int channels) {
    Resize(channels);
}

void CBypassDelayLine::Resize(int channels) {
    const int previous = m_delays.GetCount();
    m_rings.SetSize(channels, true);
    m_delays.SetSize(channels, true);
    // Only channels added by this call are reset; the others keep their delay.
    for (int i = previous; i < channels; ++i) {
        m_rings[i].SetCount(0);
        m_delays[i] = 0;
    }
}

void CBypassDelayLine::Grow(Core::TCircularBuffer<float> &ring, int32_t delay) {
    if (ring.GetCount() < delay || m_latency < delay) {
        const int size = ring.GetCount();
        ring.SetCount(delay);
        // The ring is cleared here only if its size changed, so repeating SetDelay with the same
        // delay does not clear it.
        if (ring.GetCount() != size)
            ring.Clear(ring.GetCount());
    }
}

void CBypassDelayLine::Configure(int32_t latency, int channels) {
    if (channels >= 0)
        Resize(channels);
    // Set before the Grow calls, which compare the delay with it.
    m_latency = latency;
    for (int i = 0; i < m_rings.GetCount(); ++i) {
        Grow(m_rings[i], latency);
        m_rings[i].Clear(m_rings[i].GetCount());
    }
    m_tail = 0;
}

void CBypassDelayLine::SetDelay(int32_t delay) {
    for (int i = 0; i < m_rings.GetCount(); ++i) {
        m_delays[i] = delay;
        Grow(m_rings[i], delay);
    }
}

void CBypassDelayLine::Feed(const CProcessContext &context) {
    const int inputs = InputsCount(context);
    if (inputs == 0)
        return;
    m_tail = 0;
    const int channels = std::min({m_rings.GetCount(), inputs, OutputsCount(context)});
    for (int i = 0; i < channels; ++i) {
        const IAudioStream &input = context.inputs->GetAt(i);
        Core::TCircularBuffer<float> &ring = m_rings[i];
        if (input.IsSilent()) {
            // A silent block must still pass through the ring as zeros, or the samples before it
            // would come out late.
            ring.Clear(context.samplesCount);
            continue;
        }
        const float *samples = input.GetConstSamples();
        const int32_t stride = input.GetStride();
        for (int32_t n = 0; n < context.samplesCount; ++n)
            ring.Write(samples[n * stride]);
    }
}

void CBypassDelayLine::Bypass(const CProcessContext &context) {
    const int inputs = InputsCount(context);
    const int outputs = OutputsCount(context);
    if (inputs == 0) {
        Flush(context);
        return;
    }
    if (outputs == 0)
        return;
    m_tail = 0;
    const int channels = std::min({m_rings.GetCount(), inputs, outputs});
    for (int i = 0; i < channels; ++i) {
        const IAudioStream &input = context.inputs->GetAt(i);
        IAudioStream &output = context.outputs->GetAt(i);
        Core::TCircularBuffer<float> &ring = m_rings[i];
        const int32_t delay = m_delays[i];
        // Read before output.GetSamples, which clears the silent flag: input and output may be one
        // stream.
        const bool silent = input.IsSilent();
        const float *in = input.GetConstSamples();
        const int32_t inStride = input.GetStride();
        // Without a delay the ring is fed all the same, so that a later SetDelay finds recent
        // input in it.
        if (delay < 1) {
            for (int32_t n = 0; n < context.samplesCount; ++n)
                ring.Write(silent ? 0.0f : in[n * inStride]);
            CopyStream(input, output, context.samplesCount);
            continue;
        }
        // The input may be the output itself: each sample is read before its place is written.
        float *out = output.GetSamples();
        const int32_t outStride = output.GetStride();
        for (int32_t n = 0; n < context.samplesCount; ++n) {
            const float delayed = ReadDelayed(ring, delay);
            ring.Write(silent ? 0.0f : in[n * inStride]);
            out[n * outStride] = delayed;
        }
    }
    // Outputs that have a ring but no input are cleared, those beyond the rings stay untouched.
    // With 2 rings, 1 input and 4 outputs, output 1 is cleared and outputs 2 and 3 are left alone.
    const int silentEnd = std::min(m_rings.GetCount(), outputs);
    for (int i = channels; i < silentEnd; ++i)
        ClearStream(context.outputs->GetAt(i), context.samplesCount);
}

bool CBypassDelayLine::Flush(const CProcessContext &context) {
    const int channels = std::min(m_rings.GetCount(), OutputsCount(context));
    if (channels <= 0)
        return false;
    bool holding = false;
    for (int i = 0; i < channels; ++i) {
        IAudioStream &output = context.outputs->GetAt(i);
        const int32_t delay = m_delays[i];
        if (delay < 1) {
            ClearStream(output, context.samplesCount);
            continue;
        }
        Core::TCircularBuffer<float> &ring = m_rings[i];
        float *out = output.GetSamples();
        const int32_t stride = output.GetStride();
        for (int32_t n = 0; n < context.samplesCount; ++n) {
            const float delayed = ReadDelayed(ring, delay);
            ring.Write(0.0f);
            out[n * stride] = delayed;
        }
        // Tests the tail as it stood before this block. With a delay of 100 and blocks of 64, the
        // tail is 0, then 64, then 128, so two calls return true and the third false.
        if (m_tail < delay)
            holding = true;
    }
    if (!holding)
        return false;
    m_tail += context.samplesCount;
    return true;
}

} // namespace Wexel::Audio::DSP
