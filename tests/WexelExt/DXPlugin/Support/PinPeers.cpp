/*
 * Builds audio media types and two filters that sit on either side of a filter under test.
 * CUpstream fills samples from its pin's allocator and leaves delivery to the caller;
 * CDownstreamPin writes what arrives into the public vectors of its CDownstream. Three events tie
 * a held Receive on the delivering thread to the test's thread: m_holding asks for the wait,
 * m_waiting reports it and m_letGo ends it.
 */
#include "PinPeers.h"

#include <mmreg.h>
#include <uuids.h>
#include <vfwmsgs.h>

#include <algorithm>
#include <cstring>

namespace DXPluginTest {

namespace {

const CLSID kUpstreamClsid = {0x51e0c7a2, 0x3f1d, 0x4b8e, {0x9a, 0x40, 0x2c, 0x61, 0x7d, 0x13, 0x58, 0x01}};
const CLSID kDownstreamClsid = {0x51e0c7a2, 0x3f1d, 0x4b8e, {0x9a, 0x40, 0x2c, 0x61, 0x7d, 0x13, 0x58, 0x02}};

} // namespace

DirectShowBase::CMediaType AudioType(int channels, int bits, int rate) {
    DirectShowBase::CMediaType type(MEDIATYPE_Audio);
    type.SetSubtype(bits == 32 ? MEDIASUBTYPE_IEEE_FLOAT : MEDIASUBTYPE_PCM);
    type.SetFormatType(FORMAT_WaveFormatEx);
    WAVEFORMATEX format{};
    format.wFormatTag = bits == 32 ? WAVE_FORMAT_IEEE_FLOAT : WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(channels);
    format.nSamplesPerSec = static_cast<DWORD>(rate);
    format.wBitsPerSample = static_cast<WORD>(bits);
    // Bytes in one frame: stereo at 32 bits gives 2 * 32 / 8 = 8, so 44100 frames a second make
    // 352800 bytes a second.
    format.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    type.SetFormat(reinterpret_cast<const BYTE *>(&format), sizeof format);
    type.SetSampleSize(format.nBlockAlign);
    return type;
}

DirectShowBase::CMediaType ExtensibleAudioType(int channels, int bits, int rate) {
    DirectShowBase::CMediaType type = AudioType(channels, bits, rate);
    WAVEFORMATEXTENSIBLE format{};
    std::memcpy(&format.Format, type.Format(), sizeof(WAVEFORMATEX));
    format.Format.wFormatTag = WAVE_FORMAT_EXTENSIBLE;
    // cbSize counts only the bytes after WAVEFORMATEX: 40 - 18 = 22. The channel mask stays 0 from
    // the initialisation.
    format.Format.cbSize = sizeof format - sizeof(WAVEFORMATEX);
    format.Samples.wValidBitsPerSample = static_cast<WORD>(bits);
    format.SubFormat = bits == 32 ? MEDIASUBTYPE_IEEE_FLOAT : MEDIASUBTYPE_PCM;
    type.SetFormat(reinterpret_cast<const BYTE *>(&format), sizeof format);
    return type;
}

CUpstreamPin::CUpstreamPin(CUpstream *filter, DirectShowBase::CCritSec *lock)
    : CBaseOutputPin(L"Upstream pin", filter, lock, nullptr, L"Out"), m_upstream(filter) {}

HRESULT CUpstreamPin::CheckMediaType(const DirectShowBase::CMediaType *type) {
    return *type == m_upstream->type ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CUpstreamPin::GetMediaType(int position, DirectShowBase::CMediaType *type) {
    if (position != 0)
        return VFW_S_NO_MORE_ITEMS;
    *type = m_upstream->type;
    return S_OK;
}

HRESULT CUpstreamPin::DecideBufferSize(IMemAllocator *allocator, ALLOCATOR_PROPERTIES *request) {
    // Two buffers let a test fill a second sample while the first is still held downstream; with
    // both out, NewSample returns null.
    request->cBuffers = 2;
    request->cbBuffer = m_upstream->bufferBytes;
    // The system's memory allocator refuses an alignment of 0, so a request that leaves it at zero
    // is raised to 1.
    request->cbAlign = std::max<long>(request->cbAlign, 1);
    ALLOCATOR_PROPERTIES actual{};
    return allocator->SetProperties(request, &actual);
}

CUpstream::CUpstream(const DirectShowBase::CMediaType &type, long bufferBytes)
    : CBaseFilter(L"Upstream", nullptr, &m_lock, kUpstreamClsid), type(type), bufferBytes(bufferBytes),
      m_pin(this, &m_lock) {}

IMediaSample *CUpstream::NewSample(const void *bytes, long length, const REFERENCE_TIME *start, bool discontinuity) {
    IMediaSample *sample = nullptr;
    // Without AM_GBF_NOWAIT, a test holding every buffer itself would block here for good.
    if (FAILED(m_pin.GetDeliveryBuffer(&sample, nullptr, nullptr, AM_GBF_NOWAIT)) || !sample)
        return nullptr;
    BYTE *data = nullptr;
    sample->GetPointer(&data);
    std::memcpy(data, bytes, static_cast<size_t>(length));
    sample->SetActualDataLength(length);
    if (start) {
        const auto *format = reinterpret_cast<const WAVEFORMATEX *>(type.Format());
        // The stop is the start plus the whole frames in units of 100 ns, rounded down: 2048 bytes
        // of stereo float at 44100 Hz are 256 frames, and 256 * 10000000 / 44100 gives 58049.
        REFERENCE_TIME times[2] = {*start, *start + length / format->nBlockAlign * 10000000LL /
                                                        static_cast<LONGLONG>(format->nSamplesPerSec)};
        sample->SetTime(&times[0], &times[1]);
    }
    sample->SetDiscontinuity(discontinuity);
    return sample;
}

CDownstreamPin::CDownstreamPin(CDownstream *filter, DirectShowBase::CCritSec *lock)
    : CBaseInputPin(L"Downstream pin", filter, lock, nullptr, L"In"), m_downstream(filter) {}

HRESULT CDownstreamPin::CheckMediaType(const DirectShowBase::CMediaType *type) {
    return IsEqualGUID(type->majortype, MEDIATYPE_Audio) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CDownstreamPin::Receive(IMediaSample *sample) {
    HRESULT state = CBaseInputPin::Receive(sample);
    if (state != S_OK)
        return state;
    m_downstream->WaitWhileHolding();
    // Asked again because a flush or a stop may have come during the wait; the sample is then
    // dropped with S_FALSE and leaves no 'r' event. After LetGo alone it goes on to be recorded.
    state = CBaseInputPin::Receive(sample);
    if (state != S_OK)
        return S_FALSE;
    CDownstream &d = *m_downstream;
    BYTE *data = nullptr;
    sample->GetPointer(&data);
    const long length = sample->GetActualDataLength();
    d.bytes.insert(d.bytes.end(), data, data + length);
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    const HRESULT times = sample->GetTime(&start, &stop);
    // A start without a stop time still counts as timed. The sample pointer is stored without a
    // reference, so it identifies the sample but must not be followed after its release.
    d.received.push_back(
        {sample, length, times == S_OK || times == VFW_S_NO_STOP_TIME, start, sample->IsDiscontinuity() == S_OK});
    d.events.push_back('r');
    return d.receiveResult;
}

HRESULT CDownstreamPin::EndOfStream() {
    m_downstream->events.push_back('e');
    return S_OK;
}

HRESULT CDownstreamPin::BeginFlush() {
    m_downstream->events.push_back('b');
    // A failure set by the test returns before the base class flushes and before m_letGo is set,
    // so a held sample goes on waiting.
    if (FAILED(m_downstream->flushResult))
        return m_downstream->flushResult;
    const HRESULT result = CBaseInputPin::BeginFlush();
    // Set only after the base class has begun flushing, so that the woken Receive meets the flush
    // in its second check; in the other order it could record the sample.
    SetEvent(m_downstream->m_letGo);
    return result;
}

HRESULT CDownstreamPin::EndFlush() {
    m_downstream->events.push_back('f');
    return FAILED(m_downstream->flushResult) ? m_downstream->flushResult : CBaseInputPin::EndFlush();
}

HRESULT CDownstreamPin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
    m_downstream->events.push_back('s');
    m_downstream->segmentStart = start;
    return CBaseInputPin::NewSegment(start, stop, rate);
}

HRESULT CDownstreamPin::Inactive() {
    const HRESULT result = CBaseInputPin::Inactive();
    // The base class goes first here for the same reason as in BeginFlush.
    SetEvent(m_downstream->m_letGo);
    return result;
}

CDownstream::CDownstream()
    : CBaseFilter(L"Downstream", nullptr, &m_lock, kDownstreamClsid), m_pin(this, &m_lock),
      m_holding(CreateEventW(nullptr, TRUE, FALSE, nullptr)), m_letGo(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_waiting(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

CDownstream::~CDownstream() {
    CloseHandle(m_holding);
    CloseHandle(m_letGo);
    CloseHandle(m_waiting);
}

void CDownstream::Hold() {
    // Old signals are cleared before m_holding is set; otherwise a Receive that sees the hold
    // could pass on an earlier m_letGo, or WaitUntilHolding could answer for an earlier sample.
    ResetEvent(m_letGo);
    ResetEvent(m_waiting);
    SetEvent(m_holding);
}

void CDownstream::LetGo() {
    ResetEvent(m_holding);
    SetEvent(m_letGo);
}

bool CDownstream::WaitUntilHolding(DWORD milliseconds) {
    return WaitForSingleObject(m_waiting, milliseconds) == WAIT_OBJECT_0;
}

void CDownstream::WaitWhileHolding() {
    // A timeout of 0 only polls. A flush or a stop leaves m_holding set but m_letGo signalled too,
    // so later samples pass at once until Hold is called again.
    if (WaitForSingleObject(m_holding, 0) != WAIT_OBJECT_0)
        return;
    SetEvent(m_waiting);
    WaitForSingleObject(m_letGo, INFINITE);
}

} // namespace DXPluginTest
