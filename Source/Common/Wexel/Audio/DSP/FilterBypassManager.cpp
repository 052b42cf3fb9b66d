/*
 * Runs a filter's blocks and mixes its output with a dry copy of its input. SetBypass chooses the
 * state and the direction, and Process then moves m_gain along the ramp and steps from one state
 * to the next between blocks. The sign of m_step follows m_active, so a reversed fade retraces its
 * path. Unless the filter handles bypass itself, DelayInputs runs on every block, heard or not, so
 * that the dry signal has its past ready when a fade starts. Latency and channel counts come from
 * the filter, which therefore has to be initialised first.
 */
#include "Wexel/Audio/DSP/FilterBypassManager.h"
#include "Wexel/Audio/DSP/Streams/EmptyStreams.h"
#include "Wexel/Audio/DSP/Streams/StreamFunctions.h"
#include "Wexel/DataModel/DSP/IOConfiguration.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Wexel::Audio::DSP {

namespace {

// The MIDI input of a bypassed filter: no events.
class CNoMIDIEvents : public Containers::IConstVector<MIDI::IConstMIDIEvent> {
public:
    int GetCount() const override { return 0; }
    // With a count of 0 a loop over the events never gets here; m_none gives the reference
    // something to refer to.
    const MIDI::IConstMIDIEvent &GetAt(int) const override { return m_none; }

private:
    MIDI::CMIDIEvent m_none;
};

// The context keeps a pointer to this list beyond FilterContext, so it has to outlive that call.
// Nothing changes the list, so one static object serves all managers.
const CNoMIDIEvents &NoMIDIEvents() {
    static const CNoMIDIEvents none;
    return none;
}

MIDI::CDummyMidiTarget &DroppedMIDI() {
    static MIDI::CDummyMidiTarget target;
    return target;
}

// A filter has no configuration when it gives no process information; it then counts as having no
// inputs.
int32_t InputsCount(const IFilter &filter) {
    const IIOConfiguration *configuration = filter.GetCurrentIOConfiguration();
    return configuration ? configuration->GetInputs().GetCount() : 0;
}

int32_t OutputsCount(const IFilter &filter) {
    const IIOConfiguration *configuration = filter.GetCurrentIOConfiguration();
    return configuration ? configuration->GetOutputs().GetCount() : 0;
}

void SetLength(CDynamicAudioStream &stream, int32_t n) {
    stream.SetSamplesCount(n);
}

// A fade mixes from a dry signal that has at least one channel.
int32_t AtLeastOne(int32_t count) {
    return count > 0 ? count : 1;
}

} // namespace

// m_scratch is left out on purpose: it points at the buffers of the manager being assigned to, and
// copying it would make two managers write to the same scratch. The filter pointer is copied, so
// both drive one filter until SetFilter is called.
CFilterBypassManagerBase &CFilterBypassManagerBase::operator=(const CFilterBypassManagerBase &other) {
    if (this != &other) {
        m_sampleRate = other.m_sampleRate;
        m_state = other.m_state;
        m_gain = other.m_gain;
        m_step = other.m_step;
        m_fadeTime = other.m_fadeTime;
        m_active = other.m_active;
        m_filter = other.m_filter;
        m_delayLines = other.m_delayLines;
        m_latency = other.m_latency;
        m_inputsCount = other.m_inputsCount;
        m_outputsCount = other.m_outputsCount;
    }
    return *this;
}

// Accepts null, after which Process returns without touching the outputs. The latency is not read
// here; CheckLatency picks up a different one on the next block.
void CFilterBypassManagerBase::SetFilter(IFilter *filter) {
    m_filter = filter;
    ReadChannelCounts();
}

void CFilterBypassManagerBase::ReadChannelCounts() {
    m_inputsCount = m_filter ? InputsCount(*m_filter) : 0;
    m_outputsCount = m_filter ? OutputsCount(*m_filter) : 0;
}

void CFilterBypassManagerBase::Initialize(IFilter &filter, double sampleRate, int32_t maxBlockSize) {
    m_filter = &filter;
    filter.SetBypassed(!m_active);
    m_sampleRate = sampleRate;
    m_latency = filter.GetLatency();
    ReadChannelCounts();

    const int32_t inputs = m_inputsCount;
    const int32_t outputs = m_outputsCount;
    m_scratch->SetSize(AtLeastOne(std::max(inputs, outputs)), false);
    m_delayLines.SetSize(inputs, false);
    const int32_t latency = std::max(m_latency, 0);
    // Each delay line needs the latency plus one block: with a latency of 64 and blocks of 512
    // that is 576 samples. Without a block size only the latency is reserved, and the lines grow
    // in DelayInputs.
    if (maxBlockSize < 1) {
        for (int32_t i = 0; i < inputs; ++i)
            SetLength(m_delayLines[i], latency);
    } else {
        for (int32_t i = 0; i < m_scratch->GetCount(); ++i)
            SetLength((*m_scratch)[i], maxBlockSize);
        for (int32_t i = 0; i < inputs; ++i)
            SetLength(m_delayLines[i], maxBlockSize + latency);
    }
    ClearStreams(m_delayLines);

    // Must follow the assignments of m_sampleRate and m_latency, as the step is derived from both.
    SetFadeTime(m_fadeTime);
    m_state = kSteady;
    m_gain = m_active ? 1.0f : 0.0f;
}

void CFilterBypassManagerBase::SetFadeTime(double ms) {
    m_fadeTime = ms;
    // The step is the gain change per sample: 10 ms at 48000 Hz is 480 samples, so about 1/480.
    // The latency caps it, so a ramp lasts at least as long as the filter's delay: with a latency
    // of 1024 the step becomes 1/1024.
    if (m_sampleRate > 0.0 && ms > 0.0) {
        // 0.001 as a float constant: the step is 999.999952502551 / (rate * ms).
        float step = static_cast<float>(1.0 / (m_sampleRate * ms * static_cast<double>(0.001f)));
        if (m_latency > 0)
            step = std::min(step, 1.0f / static_cast<float>(m_latency));
        m_step = step;
    } else {
        m_state = kSteady;
        m_step = 0.0f;
    }
    // The sign carries the direction: positive towards the processed signal, negative towards dry.
    // It is restored here because the step above is computed as a positive number.
    if (!m_active)
        m_step = -m_step;
}

void CFilterBypassManagerBase::SetBypass(bool bypassed) {
    if (m_active != !bypassed) {
        m_step = -m_step;
        m_active = !bypassed;
        // A new fade starts only from the steady state and with a step other than 0. During a
        // running fade the negated step is enough: at a gain of 0.4 on the way down, the ramp
        // climbs again from 0.4 without a jump.
        if (m_step != 0.0f && m_state == kSteady) {
            m_state = bypassed ? kOutputFade : kInputFade;
            m_gain = bypassed ? 1.0f : 0.0f;
            m_step = bypassed ? -std::fabs(m_step) : std::fabs(m_step);
        }
    }
    TellFilter();
}

void CFilterBypassManagerBase::ResetFade() {
    m_state = kSteady;
    m_gain = m_active ? 1.0f : 0.0f;
    TellFilter();
}

void CFilterBypassManagerBase::TellFilter() {
    if (m_filter)
        m_filter->SetBypassed(!m_active && m_state == kSteady);
}

void CFilterBypassManagerBase::EndFade() {
    m_state = kSteady;
    TellFilter();
}

void CFilterBypassManagerBase::CheckLatency() {
    const int32_t latency = m_filter->GetLatency();
    if (latency != m_latency) {
        // A new latency also moves the cap on the step, so the step is derived again. The delay
        // lines adapt on their own in DelayInputs.
        m_latency = latency;
        SetFadeTime(m_fadeTime);
    }
}

CProcessContext CFilterBypassManagerBase::FilterContext(const CProcessContext &context) const {
    CProcessContext copy = context;
    // m_active changes at the start of a fade, so MIDI is rerouted from the first block after the
    // switch, not when the fade ends. Without a MIDI output the filter keeps its MIDI input.
    if (context.midiOutput && !m_active) {
        if (context.midiInput)
            context.midiOutput->AddEvents(*context.midiInput);
        copy.midiInput = &NoMIDIEvents();
        copy.midiOutput = &DroppedMIDI();
    }
    return copy;
}

const Containers::IConstVector<IAudioStream> &
CFilterBypassManagerBase::DelayInputs(const Containers::IConstVector<IAudioStream> *inputs, int32_t channels, int32_t n,
                                      const Containers::IConstVector<IAudioStream> &silence) {
    const int32_t latency = m_latency;
    // Without latency the dry signal is the caller's own input, not a copy. While it is needed for
    // mixing, the filter must therefore write to the scratch buffers and not to the outputs, which
    // may be the same memory.
    if (latency <= 0)
        return inputs ? *inputs : silence;

    if (m_delayLines.GetCount() < channels)
        m_delayLines.SetSize(channels, false);
    for (int32_t i = 0; i < channels; ++i) {
        CDynamicAudioStream &line = m_delayLines[i];
        const int32_t held = line.GetSamplesCount();
        // A line holds the past followed by the last block, so its length tells where the newest
        // samples are. With a latency of 3 and blocks of 4 it holds 7 samples: the last 3 move to
        // the front, the new 4 go behind them, and the first 4 are the dry block. The ranges can
        // overlap, hence memmove, and the length may change only after the move.
        if (held >= latency) {
            float *samples = line.GetSamples();
            std::memmove(samples, samples + (held - latency), sizeof(float) * latency);
            SetLength(line, latency + n);
        } else {
            // The latency grew past what the line holds: the missing past is silence.
            SetLength(line, latency + n);
            std::fill_n(line.GetSamples(), latency, 0.0f);
        }
        float *target = line.GetSamples() + latency;
        const IAudioStream *input = inputs && i < inputs->GetCount() ? &inputs->GetAt(i) : nullptr;
        if (!input || input->IsSilent() || !input->GetConstSamples()) {
            std::fill_n(target, n, 0.0f);
            continue;
        }
        const float *source = input->GetConstSamples();
        const int32_t stride = input->GetStride();
        if (stride == 1) {
            std::memcpy(target, source, sizeof(float) * n);
        } else {
            for (int32_t k = 0; k < n; ++k)
                target[k] = source[static_cast<ptrdiff_t>(k) * stride];
        }
    }
    return m_delayLines;
}

void CFilterBypassManagerBase::SizeScratch(int32_t channels, int32_t n) {
    const int32_t count = AtLeastOne(channels);
    if (m_scratch->GetCount() != count)
        m_scratch->SetSize(count, false);
    for (int32_t i = 0; i < count; ++i)
        SetLength((*m_scratch)[i], n);
}

void CFilterBypassManagerBase::Process(const CProcessContext &context) {
    if (!m_filter)
        return;
    IFilter &filter = *m_filter;
    // Such a filter gets the caller's context untouched: no delay, no fade and no MIDI rerouting.
    if (filter.HandlesBypass(context)) {
        filter.Process(context);
        return;
    }
    CheckLatency();
    CProcessContext copy = FilterContext(context);
    const int32_t n = context.samplesCount;
    const int32_t inputs = m_inputsCount;
    const int32_t outputs = m_outputsCount;

    CEmptyStreams silence(AtLeastOne(inputs), n);
    const Containers::IConstVector<IAudioStream> &dry = DelayInputs(context.inputs, inputs, n, silence);

    switch (m_state) {
    case kInputFade: {
        // The filter works in place here, so the scratch must hold the larger of its two channel
        // counts: 2 for one input and two outputs.
        SizeScratch(std::max(inputs, outputs), n);
        const bool hasInputs = context.inputs && context.inputs->GetCount() > 0;
        const bool running =
            CrossFadeStreams(silence, hasInputs ? *context.inputs : silence, *m_scratch, n, m_gain, m_step, -1);
        copy.inputs = m_scratch;
        copy.outputs = m_scratch;
        filter.Process(copy);
        // An empty block must not advance the state. Otherwise the sign decides: going out, the
        // filter now hears silence and the switch is complete; coming in, its input is at full
        // level and the output cross-fade starts from dry.
        if (!running && n > 0) {
            if (m_step < 0.0f) {
                EndFade();
            } else {
                m_state = kOutputFade;
                m_gain = 0.0f;
            }
        }
        // The filter's output stays unheard in this state. The copy comes last because the outputs
        // may share memory with the inputs read above.
        CopyStreams(dry, *context.outputs, n);
        break;
    }
    case kOutputFade: {
        SizeScratch(outputs, n);
        copy.outputs = m_scratch;
        filter.Process(copy);
        const bool running = CrossFadeStreams(dry, *m_scratch, *context.outputs, n, m_gain, m_step, -1);
        if (!running && n > 0) {
            // Dry is reached on the way out, so the input fade follows, starting from full input.
            // With a 480-sample ramp and blocks of 256, that is from the third block on.
            if (m_step < 0.0f) {
                m_state = kInputFade;
                m_gain = 1.0f;
            } else {
                EndFade();
            }
        }
        break;
    }
    default:
        if (m_active) {
            filter.Process(copy);
        } else {
            // A bypassed filter keeps running on silence, so its tail decays and it still receives
            // the block's changes; its output is thrown away.
            SizeScratch(outputs, n);
            copy.inputs = nullptr;
            copy.outputs = m_scratch;
            filter.ProcessSilence(copy);
            CopyStreams(dry, *context.outputs, n);
        }
        break;
    }
}

bool CFilterBypassManagerBase::ProcessSilence(const CProcessContext &context) {
    if (!m_filter)
        return false;
    IFilter &filter = *m_filter;
    if (filter.HandlesBypass(context))
        return filter.ProcessSilence(context);
    CheckLatency();
    CProcessContext copy = FilterContext(context);
    const int32_t n = context.samplesCount;
    const int32_t inputs = m_inputsCount;
    const int32_t outputs = m_outputsCount;

    CEmptyStreams silence(AtLeastOne(inputs), n);
    // Silence is pushed into the delay lines as well, so the last real input still comes out of
    // them in the dry signal.
    const Containers::IConstVector<IAudioStream> &dry = DelayInputs(nullptr, inputs, n, silence);

    bool result;
    if (m_state == kOutputFade) {
        SizeScratch(outputs, n);
        copy.inputs = nullptr;
        copy.outputs = m_scratch;
        result = filter.ProcessSilence(copy);
        const bool running = CrossFadeStreams(dry, *m_scratch, *context.outputs, n, m_gain, m_step, -1);
        // With silent input there is nothing left to fade at the filter's input, so the switch
        // ends here in both directions.
        if (!running && n > 0)
            EndFade();
    } else if (m_active) {
        result = filter.ProcessSilence(copy);
    } else {
        SizeScratch(outputs, n);
        copy.inputs = nullptr;
        copy.outputs = m_scratch;
        result = filter.ProcessSilence(copy);
        CopyStreams(dry, *context.outputs, n);
    }
    return result;
}

} // namespace Wexel::Audio::DSP
