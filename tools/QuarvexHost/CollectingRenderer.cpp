/*
 * Samples enter through the pin's Receive, on the upstream streaming thread, and end up in the
 * renderer's vectors or its sink. Two locks divide the state: m_lock covers the collected audio
 * and the end of stream, while m_holdLock with m_holdChanged covers the flags that make Receive
 * wait. A waiting Receive holds only the second, and LetGo, BeginFlush and Stop change a flag and
 * wake it. The format is filled in by SetMediaType, so it has to be agreed before samples can be
 * measured in frames.
 */
#include "QuarvexHost/CollectingRenderer.h"

#include <evcode.h>
#include <vfwmsgs.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace QuarvexHost {

namespace {

const CLSID kCollectingRendererClsid = {0x3b7d2e51, 0x8c41, 0x4f0a, {0x9d, 0x62, 0x71, 0x0e, 0x4a, 0x5c, 0x2b, 0x02}};

} // namespace

CCollectingRendererPin::CCollectingRendererPin(CCollectingRenderer *renderer, DirectShowBase::CCritSec *lock)
    : CBaseInputPin(L"Collecting renderer pin", renderer, lock, nullptr, L"Input"), m_renderer(renderer) {}

HRESULT CCollectingRendererPin::CheckMediaType(const DirectShowBase::CMediaType *type) {
    SAudioFormat format;
    std::string reason;
    return ReadAudioFormat(*type, &format, &reason) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CCollectingRendererPin::SetMediaType(const DirectShowBase::CMediaType *type) {
    std::string reason;
    if (!ReadAudioFormat(*type, &m_renderer->m_format, &reason)) {
        return VFW_E_TYPE_NOT_ACCEPTED;
    }
    return CBaseInputPin::SetMediaType(type);
}

// The base class is asked twice. The first call only decides whether to wait, and the wait happens
// without m_lock, which would otherwise shut out EndOfStream. The stream may have been flushed or
// stopped during the wait, so the second call, made under the lock, decides whether the sample is
// taken.
HRESULT CCollectingRendererPin::Receive(IMediaSample *sample) {
    if (CBaseInputPin::Receive(sample) == S_OK) {
        m_renderer->WaitToRender();
    }
    DirectShowBase::CAutoLock lock(m_lock);
    const HRESULT result = CBaseInputPin::Receive(sample);
    if (result != S_OK) {
        return result;
    }
    ++m_renderer->m_arrived;
    BYTE *data = nullptr;
    if (FAILED(sample->GetPointer(&data))) {
        return E_POINTER;
    }
    long length = sample->GetActualDataLength();
    bool full = false;
    const int64_t align = m_renderer->m_format.BlockAlign();
    if (m_renderer->m_frameLimit >= 0 && align > 0) {
        // With a limit of 1000 frames of 4 bytes and 3000 bytes kept, room is 1000: a sample of
        // 1200 bytes is cut to 1000 and full is set. A sample that exactly fills the room also
        // sets full, and later ones are cut to nothing.
        const int64_t room = m_renderer->m_frameLimit * align - m_renderer->m_keptBytes;
        full = length >= room;
        length = static_cast<long>(std::max<int64_t>(0, std::min<int64_t>(length, room)));
    }
    SReceivedSample received;
    received.timed = SUCCEEDED(sample->GetTime(&received.start, &received.stop));
    received.bytes = length;
    // An empty or wholly cut sample counts as arrived but leaves no entry in m_received.
    if (length > 0) {
        m_renderer->m_received.push_back(received);
        m_renderer->m_keptBytes += length;
        if (!m_renderer->m_sink) {
            m_renderer->m_samples.insert(m_renderer->m_samples.end(), data, data + length);
        } else if (!m_renderer->m_sink(m_renderer->m_format, data, static_cast<size_t>(length))) {
            return E_FAIL;
        }
    }
    return full ? S_FALSE : S_OK;
}

HRESULT CCollectingRendererPin::EndOfStream() {
    DirectShowBase::CAutoLock lock(m_lock);
    const HRESULT result = CheckStreaming();
    if (result != S_OK) {
        return result;
    }
    // Set before the event goes out, so that whoever wakes on EC_COMPLETE already sees the end of
    // stream.
    m_renderer->m_ended = true;
    return m_renderer->NotifyEvent(EC_COMPLETE, S_OK,
                                   reinterpret_cast<LONG_PTR>(static_cast<IBaseFilter *>(m_renderer)));
}

HRESULT CCollectingRendererPin::BeginFlush() {
    const HRESULT result = CBaseInputPin::BeginFlush();
    ++m_renderer->m_flushesBegun;
    {
        // The flag changes under m_holdLock so that a waiter cannot test the old value and fall
        // asleep after the notification has passed.
        std::lock_guard<std::mutex> hold(m_renderer->m_holdLock);
        m_renderer->m_flushing = true;
    }
    m_renderer->HoldChanged();
    return result;
}

HRESULT CCollectingRendererPin::EndFlush() {
    {
        std::lock_guard<std::mutex> hold(m_renderer->m_holdLock);
        m_renderer->m_flushing = false;
    }
    ++m_renderer->m_flushesEnded;
    return CBaseInputPin::EndFlush();
}

HRESULT CCollectingRenderer::Stop() {
    const HRESULT result = CBaseFilter::Stop();
    LetGo();
    return result;
}

void CCollectingRenderer::LetGo() {
    {
        // Nothing sets m_letGo back to false, so after one LetGo or Stop this renderer holds no
        // further samples.
        std::lock_guard<std::mutex> hold(m_holdLock);
        m_letGo = true;
    }
    HoldChanged();
}

bool CCollectingRenderer::WaitUntilHolding(double seconds) {
    std::unique_lock<std::mutex> hold(m_holdLock);
    return m_holdChanged.wait_for(hold, std::chrono::duration<double>(seconds), [this] { return m_waiting; });
}

// Call with m_holdLock held, since it reads the plain flags. The count excludes the sample now in
// Receive: with m_holdFrom at 3, three samples pass and the fourth waits. The initial -1 holds
// nothing.
bool CCollectingRenderer::HoldsBack() const {
    const int64_t from = m_holdFrom.load();
    return !m_letGo && !m_flushing && from >= 0 && m_arrived.load() >= from;
}

void CCollectingRenderer::HoldChanged() {
    m_holdChanged.notify_all();
}

void CCollectingRenderer::WaitToRender() {
    std::unique_lock<std::mutex> hold(m_holdLock);
    if (!HoldsBack()) {
        return;
    }
    m_waiting = true;
    // WaitUntilHolding sleeps on the same condition variable as this wait, so this wakes it to see
    // m_waiting.
    m_holdChanged.notify_all();
    m_holdChanged.wait(hold, [this] { return !HoldsBack(); });
    m_waiting = false;
}

CCollectingRenderer::CCollectingRenderer()
    : CBaseFilter(L"Collecting renderer", nullptr, &m_lock, kCollectingRendererClsid), m_pin(this, &m_lock) {}

HRESULT CCollectingRenderer::NonDelegatingQueryInterface(REFIID id, void **result) {
    if (IsEqualIID(id, IID_IAMFilterMiscFlags)) {
        return DirectShowBase::GetInterface(static_cast<IAMFilterMiscFlags *>(this), result);
    }
    return CBaseFilter::NonDelegatingQueryInterface(id, result);
}

} // namespace QuarvexHost
