/*
 * Takes audio from the upstream filter and sets the processing of the whole filter going. A type
 * is checked against the processor and, if the output is connected, against the output's type;
 * setting it updates the filter's input format and the media parameters' sample rate. Samples and
 * the end of the stream run under the streaming lock: the base class first decides whether the
 * call may go on, a type carried by the sample is taken next, and the filter then processes and
 * delivers. A flush begins without that lock, since the streaming thread may hold it while blocked
 * downstream.
 */
#include "WexelExt/DXPlugin/DXPlugInputPin.h"

#include "WexelExt/DXPlugin/AudioMediaType.h"
#include "WexelExt/DXPlugin/CheckGuard.h"
#include "WexelExt/DXPlugin/DXPlug.h"
#include "WexelExt/DXPlugin/MediaParams.h"

#include "Platform/DirectShowBase/MediaType.h"

#include <vfwmsgs.h>

namespace WexelExt {
namespace DXPlugin {

CDXPlugInputPin::CDXPlugInputPin(CDXPlug *filter, HRESULT *result)
    : CBaseInputPin(nullptr, filter, &filter->GetFilterLock(), result, L"Input"), m_plug(filter) {}

HRESULT CDXPlugInputPin::CheckMediaType(const DirectShowBase::CMediaType *type) {
    DirectShowBase::CAutoLock lock(m_lock);
    // The owning thread can enter the lock again, so it is this flag that stops a check leading
    // back here from recursing. The inner call agrees and leaves the decision to the outer one.
    if (m_checking)
        return S_OK;
    CCheckGuard guard(m_checking);
    HRESULT result = CheckAudioMediaType(*m_plug, PINDIR_INPUT, type);
    if (FAILED(result))
        return result;
    CDXPlugOutputPin &output = m_plug->GetOutputPin();
    if (output.IsConnected() && FAILED(CheckAudioTransform(*m_plug, type, &output.CurrentMediaType())))
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

HRESULT CDXPlugInputPin::SetMediaType(const DirectShowBase::CMediaType *type) {
    HRESULT result = CBaseInputPin::SetMediaType(type);
    if (FAILED(result))
        return result;
    DirectShowBase::CAutoLock lock(m_lock);
    // The format block is read as a WAVEFORMATEX only once this check has passed.
    result = CheckAudioMediaType(*m_plug, PINDIR_INPUT, type);
    if (SUCCEEDED(result)) {
        const auto &format = *reinterpret_cast<const WAVEFORMATEX *>(type->Format());
        m_plug->SetInputFormat(format);
        m_plug->GetMediaParams()->SetSampleRate(static_cast<int>(format.nSamplesPerSec));
    }
    return result;
}

HRESULT CDXPlugInputPin::CompleteConnect(IPin *receivePin) {
    HRESULT result = CBaseInputPin::CompleteConnect(receivePin);
    if (FAILED(result))
        return result;
    CDXPlugOutputPin &output = m_plug->GetOutputPin();
    if (!output.IsConnected())
        return S_OK;
    // The output may have been connected with a type that suited an earlier input. If it no longer
    // fits, the output is reconnected, and the outcome of that request becomes the answer of this
    // connection.
    result = CheckAudioTransform(*m_plug, &CurrentMediaType(), &output.CurrentMediaType());
    if (FAILED(result))
        return m_plug->ReconnectPin(&output, nullptr);
    return result;
}

HRESULT CDXPlugInputPin::QueryAccept(const AM_MEDIA_TYPE *type) {
    if (!type)
        return E_POINTER;
    // Any refusal becomes S_FALSE, whatever its error code; only a null pointer is reported as an
    // error.
    return CheckTypeChange(DirectShowBase::CMediaType(*type)) == S_OK ? S_OK : S_FALSE;
}

HRESULT CDXPlugInputPin::CheckTypeChange(const DirectShowBase::CMediaType &type) {
    DirectShowBase::CAutoLock lock(m_lock);
    const HRESULT result = CheckMediaType(&type);
    if (result != S_OK)
        return result;
    // Without a connection there is no format in use to stay compatible with, so the plain check
    // is enough.
    return !IsConnected() || CanChangeAudioType(PINDIR_INPUT, *m_plug->GetInputFormat(), type)
               ? S_OK
               : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CDXPlugInputPin::TakeTypeOfSample(IMediaSample *sample) {
    AM_MEDIA_TYPE *carried = nullptr;
    if (sample->GetMediaType(&carried) != S_OK || !carried)
        return S_OK;
    const DirectShowBase::CMediaType type(*carried);
    DirectShowBase::DeleteMediaType(carried);
    // Receive already holds the streaming lock here, so code that holds the filter lock must not
    // wait for the streaming lock, or the two threads would deadlock. The lock spans check and
    // change, so that the output's connection and type cannot alter in between.
    DirectShowBase::CAutoLock lock(m_lock);
    if (CheckTypeChange(type) != S_OK)
        return VFW_E_TYPE_NOT_ACCEPTED;
    return SetMediaType(&type);
}

HRESULT CDXPlugInputPin::Receive(IMediaSample *sample) {
    // Declared before the lock and therefore destroyed after it, so that the host calls gathered
    // during reception are made with the streaming lock released.
    CHostCallScope hostCalls(m_plug->GetHostCalls());
    DirectShowBase::CAutoLock lock(&m_plug->GetStreamingLock());
    HRESULT result = CBaseInputPin::Receive(sample);
    // Success codes other than S_OK also end the call: S_FALSE is how a flushing pin turns a
    // sample away, and a test for failure alone would let that sample through.
    if (result != S_OK)
        return result;
    result = TakeTypeOfSample(sample);
    if (FAILED(result))
        return result;
    return m_plug->ReceiveSample(sample);
}

HRESULT CDXPlugInputPin::EndOfStream() {
    CHostCallScope hostCalls(m_plug->GetHostCalls());
    DirectShowBase::CAutoLock lock(&m_plug->GetStreamingLock());
    const HRESULT result = CBaseInputPin::EndOfStream();
    if (result != S_OK)
        return result;
    return m_plug->RenderTail();
}

// The flushing state comes first: the streaming thread, let go by the downstream filter's flush,
// then delivers nothing more. Neither is waited for. A flush that downstream refuses leaves the
// pin as it was.
HRESULT CDXPlugInputPin::BeginFlush() {
    // A flush may already be under way, so a refusal downstream has to restore this value rather
    // than simply clear the flag.
    const bool wasFlushing = IsFlushing();
    HRESULT result = CBaseInputPin::BeginFlush();
    CDXPlugOutputPin &output = m_plug->GetOutputPin();
    if (FAILED(result) || !output.IsConnected())
        return result;
    result = output.DeliverBeginFlush();
    if (FAILED(result))
        m_flushing = wasFlushing;
    return result;
}

// Downstream still flushes, so a sample that was on its way when the flush began cannot be held
// there: it is let finish before the flush ends, so that nothing of it follows the flush.
HRESULT CDXPlugInputPin::EndFlush() {
    { DirectShowBase::CAutoLock streaming(&m_plug->GetStreamingLock()); }
    CDXPlugOutputPin &output = m_plug->GetOutputPin();
    if (output.IsConnected()) {
        // Downstream leaves its flush before this pin does, so no new sample is accepted while the
        // next filter still discards. If downstream fails, the pin goes on flushing.
        const HRESULT result = output.DeliverEndFlush();
        if (FAILED(result))
            return result;
    }
    return CBaseInputPin::EndFlush();
}

HRESULT CDXPlugInputPin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
    // The lock places the new segment between two samples, not within one being processed. A
    // refusal downstream returns before the pin's own segment values change.
    DirectShowBase::CAutoLock lock(&m_plug->GetStreamingLock());
    CDXPlugOutputPin &output = m_plug->GetOutputPin();
    if (output.IsConnected()) {
        const HRESULT result = output.DeliverNewSegment(start, stop, rate);
        if (FAILED(result))
            return result;
    }
    return CBaseInputPin::NewSegment(start, stop, rate);
}

} // namespace DXPlugin
} // namespace WexelExt
