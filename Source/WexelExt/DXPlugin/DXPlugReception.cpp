#include "WexelExt/DXPlugin/DXPlug.h"

#include "WexelExt/DXPlugin/BlockSegment.h"
#include "WexelExt/DXPlugin/MediaParams.h"
#include "WexelExt/DXPlugin/SampleFlag.h"

#include "Wexel/Core/System/Sync/AutoLock.h"

#include <vfwmsgs.h>

#include <algorithm>

namespace WexelExt {
namespace DXPlugin {

namespace {

const int64_t kUnitsPerSecond = 10000000;

// rate x time / 10^7 truncated toward zero, without overflow for any time of a stream.
int64_t SamplesAt(REFERENCE_TIME time, DWORD rate) {
    const int64_t r = static_cast<int64_t>(rate);
    return time / kUnitsPerSecond * r + time % kUnitsPerSecond * r / kUnitsPerSecond;
}

REFERENCE_TIME DurationOf(int64_t frames, DWORD rate) {
    return rate ? frames * kUnitsPerSecond / static_cast<int64_t>(rate) : 0;
}

// Readies a processed record's sample for delivery: a buffer its host flagged and never touched is
// cleared, and the data length covers the frames.
void FinishForDelivery(CDXBuffer &record, LONG frames, LONG blockAlign) {
    record.byteOffset = 0;
    record.frames = frames;
    if (record.flag)
        record.GetPointer();
    record.sample->SetActualDataLength(frames * blockAlign);
}

// The internals' processing section around the processing of one delivery's frames, never around
// the delivery: a state change waits for the block, not for a downstream filter.
class CBlockProcessingSection {
public:
    explicit CBlockProcessingSection(Wexel::Audio::Plugin::CAudioPluginInternals &internals) : m_internals(internals) {
        m_internals.LockProcessing();
    }
    CBlockProcessingSection(const CBlockProcessingSection &) = delete;
    CBlockProcessingSection &operator=(const CBlockProcessingSection &) = delete;
    ~CBlockProcessingSection() { m_internals.UnlockProcessing(); }

private:
    Wexel::Audio::Plugin::CAudioPluginInternals &m_internals;
};

} // namespace

HRESULT CDXPlug::ReceiveSample(IMediaSample *sample) {
    const WAVEFORMATEX &inputFormat = *GetInputFormat();
    const LONG inputAlign = inputFormat.nBlockAlign;
    const LONG outputAlign = GetOutputFormat()->nBlockAlign;
    if (inputAlign <= 0 || outputAlign <= 0)
        return E_UNEXPECTED;
    const bool inPlace = ProcessesInPlace();

    const bool discontinuity = sample->IsDiscontinuity() == S_OK;
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    bool timed = false;
    if (discontinuity) {
        const HRESULT times = sample->GetTime(&start, &stop);
        timed = times == S_OK || times == VFW_S_NO_STOP_TIME;
        if (timed)
            m_samplePosition = SamplesAt(start, inputFormat.nSamplesPerSec);
    }
    // A sample claiming more data than its buffer holds is taken for its buffer.
    const LONG length = std::min(sample->GetActualDataLength(), sample->GetSize());
    const LONG frames = std::max<LONG>(length, 0) / inputAlign;
    ProcessPendingCCEvents(frames);

    CDXBuffer input;
    input.frames = frames;
    input.sample = sample;
    input.flag = ReadSampleFlag(sample);
    WriteSampleFlag(sample, input.flag);

    HRESULT result = S_OK;
    const bool syncPoint = sample->IsSyncPoint() == S_OK;
    const bool preroll = sample->IsPreroll() == S_OK;
    // In place the sample itself goes downstream; otherwise as many delivery buffers as the
    // frames need, each filled and delivered before the next is taken. A processor that produces
    // nothing ends the stream there.
    LONG done = 0;
    bool ended = false;
    do {
        CDXBuffer output;
        LONG chunk = frames;
        if (!inPlace) {
            REFERENCE_TIME chunkStart = start + DurationOf(done, inputFormat.nSamplesPerSec);
            result = m_outputPin.GetOutputBuffer(output, timed ? &chunkStart : nullptr, syncPoint,
                                                 discontinuity && done == 0, preroll);
            if (FAILED(result))
                return result;
            if (output.frames <= 0 && frames > 0) {
                output.sample->Release();
                return VFW_E_BUFFER_OVERFLOW;
            }
            chunk = std::min(frames - done, output.frames);
        }
        CDXBuffer &target = inPlace ? input : output;
        const auto processPiece = [&](const CBlockSegment &piece) {
            const HRESULT updated = GetMediaParams()->UpdateValuesAt(piece.position);
            if (FAILED(updated))
                return updated;
            input.frames = piece.frames;
            input.byteOffset = static_cast<DWORD>((done + piece.firstFrame) * inputAlign);
            if (!inPlace) {
                output.frames = piece.frames;
                output.byteOffset = static_cast<DWORD>(piece.firstFrame * outputAlign);
            }
            return Process(piece.position, &input, &target);
        };
        {
            // A sample larger than the buffers the processor was prepared for (from an allocator of
            // its own) goes in pieces of at most a prepared block, so that streaming takes no memory.
            // Once the filter has stopped, its resources are gone: nothing more is processed.
            CBlockProcessingSection section(GetInternals());
            result = IsStopped() ? VFW_E_WRONG_STATE
                                 : ForEachBlockSegment(
                                       m_samplePosition, chunk,
                                       [this](int64_t after) { return GetMediaParams()->NextChangePoint(after); },
                                       GetPreparedBlock(), processPiece);
        }
        if (FAILED(result)) {
            if (!inPlace)
                output.sample->Release();
            return result;
        }
        if (result == S_FALSE) {
            result = m_outputPin.DeliverEndOfStream();
            ended = true;
        } else {
            FinishForDelivery(target, chunk, outputAlign);
            result = m_outputPin.Deliver(target.sample);
        }
        if (!inPlace)
            output.sample->Release();
        m_samplePosition += chunk;
        m_processedSamples += chunk;
        done += chunk;
    } while (!ended && result == S_OK && done < frames);
    {
        Wexel::Core::CAutoLock section(GetInternals().GetProcessingSection());
        PublishOutputValues(true);
    }
    return result;
}

HRESULT CDXPlug::RenderTail() {
    const LONG outputAlign = GetOutputFormat()->nBlockAlign;
    HRESULT result = S_OK;
    bool ended = false;
    for (bool first = true;; first = false) {
        if (m_inputPin.IsFlushing()) {
            result = S_FALSE;
            break;
        }
        // A new buffer for every block: a delivered sample belongs downstream until released.
        CDXBuffer output;
        const HRESULT obtained = m_outputPin.GetOutputBuffer(output, nullptr, false, false, false);
        if (FAILED(obtained)) {
            if (first)
                return obtained;
            result = obtained;
            break;
        }
        const LONG frames = output.frames;
        HRESULT last = VFW_E_BUFFER_OVERFLOW;
        if (frames > 0) {
            CBlockProcessingSection section(GetInternals());
            ProcessPendingCCEvents(frames);
            // The envelopes go on through the tail: a block ramps from where they stand at its
            // start, not again from where the last input left them.
            last = IsStopped() ? VFW_E_WRONG_STATE : GetMediaParams()->UpdateValuesAt(m_samplePosition);
            if (SUCCEEDED(last))
                last = Process(m_samplePosition, nullptr, &output);
        }
        if (last == S_OK) {
            FinishForDelivery(output, frames, outputAlign);
            result = m_outputPin.Deliver(output.sample);
        } else if (last == S_FALSE) {
            result = m_outputPin.DeliverEndOfStream();
            ended = true;
        } else {
            result = last;
        }
        output.sample->Release();
        if (last != S_OK || result != S_OK)
            break;
        m_samplePosition += frames;
        m_processedSamples += frames;
    }
    // A flush or a stop discards the stream: it has no end to tell.
    if (!ended && m_outputPin.IsConnected() && !m_inputPin.IsFlushing() && !IsStopped()) {
        const HRESULT delivered = m_outputPin.DeliverEndOfStream();
        if (result == S_OK)
            result = delivered;
    }
    return result;
}

} // namespace DXPlugin
} // namespace WexelExt
