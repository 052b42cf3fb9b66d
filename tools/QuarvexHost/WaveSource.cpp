/*
 * Plays an audio input into a DirectShow graph from a filter with a single output pin. While
 * connecting, the pin offers exactly the source's media type and asks for buffers that hold a
 * whole block. Run then starts a thread on Push, which reads each block into a delivery buffer,
 * stamps it and passes it downstream. Inactive must run before the pin is destroyed, because it
 * joins that thread, which uses the source, its input and its callback.
 */
#include "QuarvexHost/WaveSource.h"

#include "QuarvexHost/AudioFormat.h"

#include <evcode.h>
#include <vfwmsgs.h>

#include <algorithm>

namespace QuarvexHost {

namespace {

const CLSID kWaveSourceClsid = {0x3b7d2e51, 0x8c41, 0x4f0a, {0x9d, 0x62, 0x71, 0x0e, 0x4a, 0x5c, 0x2b, 0x01}};

} // namespace

CWaveSourcePin::CWaveSourcePin(CWaveSource *source, DirectShowBase::CCritSec *lock)
    : CBaseOutputPin(L"Wave source pin", source, lock, nullptr, L"Output"), m_source(source) {}

HRESULT CWaveSourcePin::CheckMediaType(const DirectShowBase::CMediaType *type) {
    return *type == m_source->Type() ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CWaveSourcePin::GetMediaType(int position, DirectShowBase::CMediaType *type) {
    if (position < 0) {
        return E_INVALIDARG;
    }
    if (position > 0) {
        return VFW_S_NO_MORE_ITEMS;
    }
    *type = m_source->Type();
    return S_OK;
}

// Larger requests from downstream are kept. The allocator may grant less than was asked, so the
// granted size is checked: 1024 frames of 4 bytes need 4096 bytes in one buffer.
HRESULT CWaveSourcePin::DecideBufferSize(IMemAllocator *allocator, ALLOCATOR_PROPERTIES *request) {
    const WAVEFORMATEX *format = WaveFormatOf(m_source->Type());
    request->cBuffers = std::max<long>(request->cBuffers, 4);
    request->cbBuffer = std::max<long>(request->cbBuffer, m_source->FramesPerBlock() * format->nBlockAlign);
    request->cbAlign = std::max<long>(request->cbAlign, 1);
    ALLOCATOR_PROPERTIES actual{};
    const HRESULT result = allocator->SetProperties(request, &actual);
    if (FAILED(result)) {
        return result;
    }
    return actual.cbBuffer < m_source->FramesPerBlock() * format->nBlockAlign ? E_FAIL : S_OK;
}

HRESULT CWaveSourcePin::Run(REFERENCE_TIME) {
    // A thread that has finished pushing is still joinable, and assigning over a joinable
    // std::thread ends the program. Each Run streams from frame 0 again.
    Join();
    m_thread = std::thread(&CWaveSourcePin::Push, this);
    return S_OK;
}

HRESULT CWaveSourcePin::Inactive() {
    // Decommitting the allocator first wakes a pushing thread that waits for a free buffer.
    const HRESULT result = CBaseOutputPin::Inactive();
    Join();
    return result;
}

void CWaveSourcePin::Join() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void CWaveSourcePin::Push() {
    const WAVEFORMATEX *format = WaveFormatOf(m_source->Type());
    const IAudioInput &input = m_source->Input();
    const int64_t frames = input.Frames();
    const int64_t rate = format->nSamplesPerSec;
    // Times are computed from the frame position, so that they never drift by rounding.
    auto timeOf = [rate](int64_t frame) { return static_cast<REFERENCE_TIME>(frame * 10000000 / rate); };
    if (FAILED(DeliverNewSegment(0, timeOf(frames), 1.0))) {
        return;
    }
    for (int64_t first = 0; first < frames; first += m_source->FramesPerBlock()) {
        // The last block may be shorter: 2500 frames in blocks of 1024 go as 1024, 1024 and 452.
        const int64_t count = std::min<int64_t>(m_source->FramesPerBlock(), frames - first);
        if (m_source->BeforeBlock()) {
            m_source->BeforeBlock()(first);
        }
        IMediaSample *sample = nullptr;
        // This waits for a free buffer and fails once the allocator is decommitted, so a stop ends
        // the thread without an error event.
        if (FAILED(GetDeliveryBuffer(&sample, nullptr, nullptr, 0))) {
            return;
        }
        BYTE *data = nullptr;
        const long bytes = static_cast<long>(count * format->nBlockAlign);
        if (FAILED(sample->GetPointer(&data)) || sample->GetSize() < bytes) {
            // Each exit after this point releases the sample, or its buffer would not return to
            // the allocator.
            sample->Release();
            m_source->NotifyEvent(EC_ERRORABORT, E_OUTOFMEMORY, 0);
            return;
        }
        if (!input.Read(first, count, data)) {
            sample->Release();
            m_source->NotifyEvent(EC_ERRORABORT, E_FAIL, 0);
            return;
        }
        REFERENCE_TIME start = timeOf(first);
        REFERENCE_TIME stop = timeOf(first + count);
        sample->SetTime(&start, &stop);
        sample->SetActualDataLength(bytes);
        sample->SetDiscontinuity(first == 0);
        sample->SetSyncPoint(TRUE);
        const HRESULT delivered = Deliver(sample);
        sample->Release();
        if (FAILED(delivered)) {
            m_source->NotifyEvent(EC_ERRORABORT, delivered, 0);
            return;
        }
        if (delivered != S_OK) {
            // The downstream filter wants no more: the stream ends here.
            break;
        }
    }
    // Also reached when the input has no frames; the error paths return before it.
    DeliverEndOfStream();
}

CWaveSource::CWaveSource(const DirectShowBase::CMediaType &type, const IAudioInput &input, int framesPerBlock,
                         TBeforeBlock beforeBlock)
    : CBaseFilter(L"Wave source", nullptr, &m_lock, kWaveSourceClsid), m_type(type), m_input(input),
      m_framesPerBlock(framesPerBlock), m_beforeBlock(std::move(beforeBlock)), m_pin(this, &m_lock) {}

} // namespace QuarvexHost
