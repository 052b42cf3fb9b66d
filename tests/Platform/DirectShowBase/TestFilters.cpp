/*
 * Carries PCM audio through a source, a transform and a sink whose result can be worked out in
 * advance. The source pin's thread fills buffers with a rising count and delivers them; the
 * transform's Receive writes the halved values into a buffer of its output pin and delivers that
 * within the same call; the sink's Receive appends them to vectors. End of stream and flushes
 * follow the same path. The pins of a filter share its lock. Connect from the source onwards,
 * because the transform has no output type until its input is connected.
 */
#include "TestFilters.h"

#include "Platform/DirectShowBase/PositionPassThru.h"

#include <mmreg.h>
#include <uuids.h>
#include <vfwmsgs.h>
#include <evcode.h>
#include <control.h>

#include <algorithm>
#include <cstring>

namespace DirectShowBaseTest {

namespace {

const CLSID kSourceClsid = {0x6a9e1c01, 0x1d2b, 0x4c3d, {0x9e, 0x01, 0x5a, 0x4b, 0x3c, 0x2d, 0x1e, 0x01}};
const CLSID kSinkClsid = {0x6a9e1c01, 0x1d2b, 0x4c3d, {0x9e, 0x01, 0x5a, 0x4b, 0x3c, 0x2d, 0x1e, 0x03}};

// Returns null unless the type is audio with a long enough format block. The limit is 18 - 2 = 16
// bytes, because PCM may come as the shorter structure without the trailing cbSize field, so
// callers must not read that field.
const WAVEFORMATEX *WaveFormat(const CMediaType *type) {
    if (!IsEqualGUID(type->majortype, MEDIATYPE_Audio) || type->cbFormat < sizeof(WAVEFORMATEX) - 2 ||
        !type->pbFormat) {
        return nullptr;
    }
    return reinterpret_cast<const WAVEFORMATEX *>(type->pbFormat);
}

} // namespace

const CLSID CLSID_HalvingFilter = {0x6a9e1c01, 0x1d2b, 0x4c3d, {0x9e, 0x01, 0x5a, 0x4b, 0x3c, 0x2d, 0x1e, 0x02}};

CMediaType PcmType(WORD channels, DWORD rate, WORD bits) {
    CMediaType type(MEDIATYPE_Audio);
    type.SetSubtype(MEDIASUBTYPE_PCM);
    type.SetFormatType(FORMAT_WaveFormatEx);
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = channels;
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = bits;
    // For 2 channels of 16 bits at 44100 Hz a frame takes 2 * 16 / 8 = 4 bytes, and a second takes
    // 44100 * 4 = 176400 bytes.
    format.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    format.nAvgBytesPerSec = rate * format.nBlockAlign;
    type.SetFormat(reinterpret_cast<const BYTE *>(&format), sizeof format);
    type.SetSampleSize(format.nBlockAlign);
    return type;
}

CPushSourcePin::CPushSourcePin(CPushSource *source, CCritSec *lock)
    : CBaseOutputPin(L"Push source pin", source, lock, nullptr, L"Out"), m_source(source) {}

HRESULT CPushSourcePin::CheckMediaType(const CMediaType *type) {
    return *type == m_source->type ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CPushSourcePin::GetMediaType(int position, CMediaType *type) {
    if (position != 0) {
        return VFW_S_NO_MORE_ITEMS;
    }
    *type = m_source->type;
    return S_OK;
}

// Only raises what the request already holds, so larger wishes survive. A buffer has to take
// framesPerBuffer whole frames, as Push fills that many: 1024 frames of 4 bytes need 4096 bytes.
HRESULT CPushSourcePin::DecideBufferSize(IMemAllocator *allocator, ALLOCATOR_PROPERTIES *request) {
    const WAVEFORMATEX *format = WaveFormat(&m_source->type);
    request->cBuffers = std::max<long>(request->cBuffers, 2);
    request->cbBuffer = std::max<long>(request->cbBuffer, m_source->framesPerBuffer * format->nBlockAlign);
    ALLOCATOR_PROPERTIES actual{};
    return allocator->SetProperties(request, &actual);
}

// Assigning to a std::thread that is still joinable ends the program, so an earlier thread is
// joined first. If that one is still pushing, Run waits until it is done.
HRESULT CPushSourcePin::Run(REFERENCE_TIME) {
    Join();
    m_thread = std::thread(&CPushSourcePin::Push, this);
    return S_OK;
}

HRESULT CPushSourcePin::Inactive() {
    // Decommitting first wakes a thread that waits for a free buffer.
    const HRESULT result = CBaseOutputPin::Inactive();
    Join();
    return result;
}

// Does nothing when no thread was started or it was joined before, so Run, Inactive and
// WaitUntilPushed can call it in turn. The pushing thread itself must not call it, as it would
// wait for its own end.
void CPushSourcePin::Join() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void CPushSourcePin::Push() {
    const WAVEFORMATEX *format = WaveFormat(&m_source->type);
    const int frames = m_source->framesPerBuffer;
    for (int buffer = 0; buffer < m_source->bufferCount; ++buffer) {
        IMediaSample *sample = nullptr;
        // Waits while all buffers are in use and fails once the allocator is decommitted. That is
        // how a stop ends the thread, and no end of stream is sent then.
        if (FAILED(GetDeliveryBuffer(&sample, nullptr, nullptr, 0))) {
            return;
        }
        BYTE *data = nullptr;
        sample->GetPointer(&data);
        auto *words = reinterpret_cast<short *>(data);
        for (int i = 0; i < frames * format->nChannels; ++i) {
            // The count runs on across buffers: with 100 frames of 2 channels, buffer 1 starts at
            // 1 * 100 * 2 = 200. The cast keeps the low 16 bits, so 32768 arrives as -32768.
            words[i] = static_cast<short>(buffer * frames * format->nChannels + i);
        }
        // Times are in units of 100 ns, and the widening cast comes first so that the product does
        // not overflow 32 bits. With 4410 frames at 44100 Hz, buffer 2 starts at 2 * 4410 *
        // 10000000 / 44100 = 2000000, which is 0.2 s.
        REFERENCE_TIME start = static_cast<REFERENCE_TIME>(buffer) * frames * 10000000 / format->nSamplesPerSec;
        REFERENCE_TIME stop = start + static_cast<REFERENCE_TIME>(frames) * 10000000 / format->nSamplesPerSec;
        sample->SetTime(&start, &stop);
        sample->SetActualDataLength(frames * format->nBlockAlign);
        sample->SetDiscontinuity(buffer == 0);
        sample->SetSyncPoint(TRUE);
        const HRESULT delivered = Deliver(sample);
        // Released before the result is looked at, so the buffer goes back on the early return
        // too.
        sample->Release();
        // Compares with S_OK instead of using FAILED, because S_FALSE, the answer of a flushing
        // pin, is a success code and has to end the pushing as well.
        if (delivered != S_OK) {
            return;
        }
    }
    DeliverEndOfStream();
}

CPushSource::CPushSource(const CMediaType &type, int framesPerBuffer, int bufferCount)
    : CBaseFilter(L"Push source", nullptr, &m_lock, kSourceClsid), type(type), framesPerBuffer(framesPerBuffer),
      bufferCount(bufferCount), m_pin(this, &m_lock) {}

CHalvingInputPin::CHalvingInputPin(CHalvingFilter *filter, CCritSec *lock)
    : CBaseInputPin(L"Halving input", filter, lock, nullptr, L"Input"), m_halving(filter) {}

HRESULT CHalvingInputPin::CheckMediaType(const CMediaType *type) {
    const WAVEFORMATEX *format = WaveFormat(type);
    return format && format->wFormatTag == WAVE_FORMAT_PCM && format->wBitsPerSample == 16 ? S_OK
                                                                                           : VFW_E_TYPE_NOT_ACCEPTED;
}

// Runs on the thread of the upstream filter and makes one output sample of each input sample it
// accepts. The lock is held until the delivery downstream has returned, and the result of that
// delivery goes back to the source.
HRESULT CHalvingInputPin::Receive(IMediaSample *sample) {
    DirectShowBase::CAutoLock lock(m_lock);
    HRESULT result = CBaseInputPin::Receive(sample);
    // Catches S_FALSE as well as errors, so a sample that the base class turns away is not passed
    // on.
    if (result != S_OK) {
        return result;
    }
    IMediaSample *out = nullptr;
    result = m_halving->m_output.GetDeliveryBuffer(&out, nullptr, nullptr, 0);
    if (FAILED(result)) {
        return result;
    }
    BYTE *from = nullptr;
    BYTE *to = nullptr;
    sample->GetPointer(&from);
    out->GetPointer(&to);
    // The smaller of the two sizes is used, so a shorter output buffer cuts the data off and is
    // not overrun.
    const long length = std::min(sample->GetActualDataLength(), out->GetSize());
    const auto *in = reinterpret_cast<const short *>(from);
    auto *halved = reinterpret_cast<short *>(to);
    for (long i = 0; i < length / 2; ++i) {
        // Division rounds towards zero: 5 becomes 2 and -5 becomes -2, where a right shift would
        // give -3.
        halved[i] = static_cast<short>(in[i] / 2);
    }
    out->SetActualDataLength(length);
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    // GetTime fails for a sample without times, and the output is then not stamped with the two
    // zeros.
    if (SUCCEEDED(sample->GetTime(&start, &stop))) {
        out->SetTime(&start, &stop);
    }
    out->SetDiscontinuity(sample->IsDiscontinuity() == S_OK);
    out->SetSyncPoint(sample->IsSyncPoint() == S_OK);
    result = m_halving->m_output.Deliver(out);
    out->Release();
    return result;
}

HRESULT CHalvingInputPin::EndOfStream() {
    DirectShowBase::CAutoLock lock(m_lock);
    return m_halving->m_output.DeliverEndOfStream();
}

// Goes downstream first and lets the base class change this pin's state only if that succeeded;
// otherwise the error is returned at once. EndFlush and NewSegment keep the same order.
HRESULT CHalvingInputPin::BeginFlush() {
    DirectShowBase::CAutoLock lock(m_lock);
    const HRESULT result = m_halving->m_output.DeliverBeginFlush();
    return SUCCEEDED(result) ? CBaseInputPin::BeginFlush() : result;
}

HRESULT CHalvingInputPin::EndFlush() {
    DirectShowBase::CAutoLock lock(m_lock);
    const HRESULT result = m_halving->m_output.DeliverEndFlush();
    return SUCCEEDED(result) ? CBaseInputPin::EndFlush() : result;
}

HRESULT CHalvingInputPin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
    DirectShowBase::CAutoLock lock(m_lock);
    const HRESULT result = m_halving->m_output.DeliverNewSegment(start, stop, rate);
    return SUCCEEDED(result) ? CBaseInputPin::NewSegment(start, stop, rate) : result;
}

CHalvingOutputPin::CHalvingOutputPin(CHalvingFilter *filter, CCritSec *lock)
    : CBaseOutputPin(L"Halving output", filter, lock, nullptr, L"Output"), m_halving(filter) {}

CHalvingOutputPin::~CHalvingOutputPin() {
    if (m_positionPassThru) {
        m_positionPassThru->Release();
    }
}

HRESULT CHalvingOutputPin::NonDelegatingQueryInterface(REFIID id, void **result) {
    if (IsEqualIID(id, IID_IMediaSeeking) || IsEqualIID(id, IID_IMediaPosition)) {
        // Created on the first request and kept until the destructor, so both seeking interfaces
        // come from one object. It is given the input pin, through which requests can travel
        // upstream.
        if (!m_positionPassThru) {
            const HRESULT created =
                DirectShowBase::CreatePositionPassThru(GetOwner(), &m_halving->m_input, &m_positionPassThru);
            if (FAILED(created)) {
                return created;
            }
        }
        return m_positionPassThru->QueryInterface(id, result);
    }
    return CBaseOutputPin::NonDelegatingQueryInterface(id, result);
}

// Halving changes values but not the format, so the output accepts exactly the type of the input
// and has to wait for the input's connection.
HRESULT CHalvingOutputPin::CheckMediaType(const CMediaType *type) {
    if (!m_halving->m_input.IsConnected()) {
        return VFW_E_NOT_CONNECTED;
    }
    return *type == m_halving->m_input.CurrentMediaType() ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CHalvingOutputPin::GetMediaType(int position, CMediaType *type) {
    if (!m_halving->m_input.IsConnected() || position != 0) {
        return VFW_S_NO_MORE_ITEMS;
    }
    *type = m_halving->m_input.CurrentMediaType();
    return S_OK;
}

// Takes over the upstream buffer size so that a full input sample fits into one output buffer.
// Without an input allocator the upstream values stay zero, and the floors of 1 buffer and 4096
// bytes apply.
HRESULT CHalvingOutputPin::DecideBufferSize(IMemAllocator *allocator, ALLOCATOR_PROPERTIES *request) {
    ALLOCATOR_PROPERTIES upstream{};
    if (IMemAllocator *input = m_halving->m_input.Allocator()) {
        input->GetProperties(&upstream);
    }
    request->cBuffers = std::max<long>({request->cBuffers, upstream.cBuffers, 1});
    request->cbBuffer = std::max<long>({request->cbBuffer, upstream.cbBuffer, 4096});
    ALLOCATOR_PROPERTIES actual{};
    return allocator->SetProperties(request, &actual);
}

CHalvingFilter::CHalvingFilter()
    : CBaseFilter(L"Halving filter", nullptr, &m_lock, CLSID_HalvingFilter), m_input(this, &m_lock),
      m_output(this, &m_lock) {}

CBasePin *CHalvingFilter::GetPin(int index) {
    switch (index) {
    case 0:
        return &m_input;
    case 1:
        return &m_output;
    default:
        return nullptr;
    }
}

HRESULT CHalvingFilter::Pause() {
    DirectShowBase::CAutoLock lock(&m_lock);
    // Pause is also called on the way down from running, when the filter is not stopped, and that
    // is not counted. The count rises before the base class is asked, so a refused pause is
    // included.
    if (IsStopped()) {
        ++activations;
    }
    return CBaseFilter::Pause();
}

CCollectingPin::CCollectingPin(CCollectingSink *sink, CCritSec *lock)
    : CBaseInputPin(L"Collecting pin", sink, lock, nullptr, L"In"), m_sink(sink) {}

HRESULT CCollectingPin::CheckMediaType(const CMediaType *type) {
    const WAVEFORMATEX *format = WaveFormat(type);
    return format && format->wBitsPerSample == m_sink->acceptedBits ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CCollectingPin::Receive(IMediaSample *sample) {
    DirectShowBase::CAutoLock lock(m_lock);
    const HRESULT result = CBaseInputPin::Receive(sample);
    if (result != S_OK) {
        return result;
    }
    BYTE *data = nullptr;
    sample->GetPointer(&data);
    const auto *words = reinterpret_cast<const short *>(data);
    // The length is in bytes, so half of it is the number of words. Buffers are joined without a
    // gap, which lets a test compare the stream as a whole.
    m_sink->samples.insert(m_sink->samples.end(), words, words + sample->GetActualDataLength() / 2);
    // The result of GetTime is not looked at; the preset -1 keeps a sample whose times it does not
    // fill in apart from one that starts at zero.
    REFERENCE_TIME start = -1;
    REFERENCE_TIME stop = -1;
    sample->GetTime(&start, &stop);
    m_sink->startTimes.push_back(start);
    m_sink->discontinuities.push_back(sample->IsDiscontinuity() == S_OK);
    return S_OK;
}

// Raises the count before setting the event, so a test that wakes from WaitForEndOfStream finds it
// up to date. EC_COMPLETE then tells the filter graph that this renderer is finished.
HRESULT CCollectingPin::EndOfStream() {
    DirectShowBase::CAutoLock lock(m_lock);
    ++m_sink->endOfStreams;
    SetEvent(m_sink->ended);
    m_sink->NotifyEvent(EC_COMPLETE, S_OK, reinterpret_cast<LONG_PTR>(static_cast<IBaseFilter *>(m_sink)));
    return S_OK;
}

HRESULT CCollectingPin::BeginFlush() {
    ++m_sink->beginFlushes;
    return CBaseInputPin::BeginFlush();
}

HRESULT CCollectingPin::EndFlush() {
    ++m_sink->endFlushes;
    return CBaseInputPin::EndFlush();
}

CCollectingSink::CCollectingSink(WORD acceptedBits)
    : CBaseFilter(L"Collecting sink", nullptr, &m_lock, kSinkClsid), acceptedBits(acceptedBits),
      ended(CreateEventW(nullptr, TRUE, FALSE, nullptr)), m_pin(this, &m_lock) {}

CCollectingSink::~CCollectingSink() {
    CloseHandle(ended);
}

bool CCollectingSink::WaitForEndOfStream(DWORD milliseconds) {
    return WaitForSingleObject(ended, milliseconds) == WAIT_OBJECT_0;
}

// Prepares the sink for another stream. The two flush counters are left alone and count over the
// life of the sink.
void CCollectingSink::Reset() {
    DirectShowBase::CAutoLock lock(&m_lock);
    samples.clear();
    startTimes.clear();
    discontinuities.clear();
    endOfStreams = 0;
    ResetEvent(ended);
}

} // namespace DirectShowBaseTest
