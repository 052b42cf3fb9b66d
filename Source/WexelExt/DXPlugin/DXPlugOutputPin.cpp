/*
 * Negotiates the format and buffers of the filter's downstream side, with the connected input as
 * reference. Types come from the upstream pin or are derived from the input's format, are checked
 * against what the processor can make of that input, and once set become the filter's output
 * format. Its frame size then serves both to size the allocator's buffers and to count the frames
 * of a delivery buffer, so a buffer that brings a different format is refused. Negotiation holds
 * the filter lock; fetching a delivery buffer and creating the position object do not.
 */
#include "WexelExt/DXPlugin/DXPlugOutputPin.h"

#include "WexelExt/DXPlugin/AudioMediaType.h"
#include "WexelExt/DXPlugin/CheckGuard.h"
#include "WexelExt/DXPlugin/DXPlug.h"
#include "WexelExt/DXPlugin/MediaParams.h"
#include "WexelExt/DXPlugin/SampleFlag.h"

#include "Platform/DirectShowBase/MediaType.h"
#include "Platform/DirectShowBase/PositionPassThru.h"

#include <control.h>
#include <vfwmsgs.h>

#include <algorithm>

namespace WexelExt {
namespace DXPlugin {

CDXPlugOutputPin::CDXPlugOutputPin(CDXPlug *filter, HRESULT *result)
    : CBaseOutputPin(nullptr, filter, &filter->GetFilterLock(), result, L"Output"), m_plug(filter) {}

CDXPlugOutputPin::~CDXPlugOutputPin() {
    // The pin keeps one reference from the object's creation until here; callers hold their own
    // from the query.
    if (IUnknown *passThru = m_positionPassThru.load())
        passThru->Release();
}

HRESULT CDXPlugOutputPin::NonDelegatingQueryInterface(REFIID id, void **result) {
    if (!result)
        return E_POINTER;
    if (IsEqualIID(id, IID_IMediaPosition) || IsEqualIID(id, IID_IMediaSeeking)) {
        IUnknown *passThru = m_positionPassThru.load();
        if (!passThru) {
            // Made without a lock: of two threads that made one at once, the first to store it wins
            // and the other lets its own go.
            IUnknown *created = nullptr;
            // The pin's owner is passed as the outer object, and the input pin as the way by which
            // seeking requests travel upstream.
            const HRESULT made = DirectShowBase::CreatePositionPassThru(GetOwner(), &m_plug->GetInputPin(), &created);
            if (FAILED(made))
                return made;
            // A failed exchange writes the pointer already stored into passThru, so both branches
            // leave the one shared object there for the query below.
            if (m_positionPassThru.compare_exchange_strong(passThru, created)) {
                passThru = created;
            } else {
                created->Release();
            }
        }
        return passThru->QueryInterface(id, result);
    }
    return CBaseOutputPin::NonDelegatingQueryInterface(id, result);
}

HRESULT CDXPlugOutputPin::EnumMediaTypes(IEnumMediaTypes **types) {
    if (!types)
        return E_POINTER;
    DirectShowBase::CAutoLock lock(m_lock);
    // The list is the upstream pin's own, unfiltered, so a type found in it can still be refused
    // by CheckMediaType.
    IPin *upstream = m_plug->GetInputPin().GetConnected();
    if (!upstream) {
        *types = nullptr;
        return VFW_E_NOT_CONNECTED;
    }
    return upstream->EnumMediaTypes(types);
}

HRESULT CDXPlugOutputPin::CheckMediaType(const DirectShowBase::CMediaType *type) {
    DirectShowBase::CAutoLock lock(m_lock);
    // Each pin has its own flag, so a check under way on the input pin does not cut short the
    // first one made here.
    if (m_checking)
        return S_OK;
    CCheckGuard guard(m_checking);
    const HRESULT result = CheckAudioMediaType(*m_plug, PINDIR_OUTPUT, type);
    if (FAILED(result))
        return result;
    CDXPlugInputPin &input = m_plug->GetInputPin();
    if (!input.IsConnected())
        return VFW_E_NOT_CONNECTED;
    // The input's current type is the fixed side of this test; only the offered output type is in
    // question.
    if (FAILED(CheckAudioTransform(*m_plug, &input.CurrentMediaType(), type)))
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

HRESULT CDXPlugOutputPin::QueryAccept(const AM_MEDIA_TYPE *type) {
    if (!type)
        return E_POINTER;
    DirectShowBase::CAutoLock lock(m_lock);
    const DirectShowBase::CMediaType offered(*type);
    if (CheckMediaType(&offered) != S_OK)
        return S_FALSE;
    return !IsConnected() || CanChangeAudioType(PINDIR_OUTPUT, *m_plug->GetOutputFormat(), offered) ? S_OK : S_FALSE;
}

HRESULT CDXPlugOutputPin::SetMediaType(const DirectShowBase::CMediaType *type) {
    DirectShowBase::CAutoLock lock(m_lock);
    // The input must be connected first, because its format supplies the sample rate set below.
    if (!m_plug->GetInputPin().IsConnected())
        return VFW_E_NOT_CONNECTED;
    HRESULT result = CBaseOutputPin::SetMediaType(type);
    if (FAILED(result))
        return result;
    result = CheckAudioMediaType(*m_plug, PINDIR_OUTPUT, type);
    if (SUCCEEDED(result)) {
        m_plug->SetOutputFormat(*reinterpret_cast<const WAVEFORMATEX *>(type->Format()));
        m_plug->GetMediaParams()->SetSampleRate(static_cast<int>(m_plug->GetInputFormat()->nSamplesPerSec));
    }
    return result;
}

HRESULT CDXPlugOutputPin::GetMediaType(int position, DirectShowBase::CMediaType *type) {
    DirectShowBase::CAutoLock lock(m_lock);
    CDXPlugInputPin &input = m_plug->GetInputPin();
    if (!input.IsConnected())
        return VFW_S_NO_MORE_ITEMS;
    if (position < 0)
        return E_INVALIDARG;
    // Position 0 is the only proposal: the input's type, adapted for output.
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    if (!type)
        return E_POINTER;
    const DirectShowBase::CMediaType &inputType = input.CurrentMediaType();
    // The copy's format block is rewritten in place as a WAVEFORMATEX, so a missing or shorter one
    // has to be refused beforehand. Working on a copy leaves the input's type untouched.
    if (!inputType.Format() || inputType.FormatLength() < sizeof(WAVEFORMATEX))
        return E_FAIL;
    HRESULT result = type->Set(inputType);
    if (FAILED(result))
        return result;
    return m_plug->AdjustOutputFormat(m_plug->GetInputFormat(), reinterpret_cast<WAVEFORMATEX *>(type->Format()));
}

HRESULT CDXPlugOutputPin::DecideBufferSize(IMemAllocator *allocator, ALLOCATOR_PROPERTIES *request) {
    if (!allocator || !request)
        return E_POINTER;
    DirectShowBase::CAutoLock lock(m_lock);
    CDXPlugInputPin &input = m_plug->GetInputPin();
    ALLOCATOR_PROPERTIES upstream{};
    // When no upstream allocator answers, the caller's request stands and only the minimums
    // further down are applied.
    if (input.IsConnected() && input.Allocator() && SUCCEEDED(input.Allocator()->GetProperties(&upstream))) {
        // Room for the output of every frame an input buffer holds.
        const LONG inputAlign = m_plug->GetInputFormat()->nBlockAlign;
        const LONG outputAlign = m_plug->GetOutputFormat()->nBlockAlign;
        if (inputAlign <= 0 || outputAlign <= 0)
            return VFW_E_TYPE_NOT_ACCEPTED;
        // Dividing first counts whole frames: 4098 bytes at 4 bytes per input frame hold 1024
        // frames, which need 8192 bytes at 8 bytes per output frame. The product is 64 bits wide,
        // so a size beyond LONG is caught by the comparison instead of wrapping.
        const LONGLONG bytes = static_cast<LONGLONG>(upstream.cbBuffer / inputAlign) * outputAlign;
        if (bytes > MAXLONG)
            return E_OUTOFMEMORY;
        *request = upstream;
        // An upstream buffer smaller than one input frame gives 0 bytes above; room for one output
        // frame is requested even then.
        request->cbBuffer = std::max<LONG>(static_cast<LONG>(bytes), outputAlign);
    }
    request->cBuffers = std::max<LONG>(request->cBuffers, 1);
    request->cbAlign = std::max<LONG>(request->cbAlign, 1);
    ALLOCATOR_PROPERTIES actual{};
    const HRESULT result = allocator->SetProperties(request, &actual);
    if (FAILED(result))
        return result;
    // Reception fills a delivery buffer with a whole input buffer's frames; less room would cut
    // every sample into pieces.
    if (actual.cbBuffer < request->cbBuffer || actual.cBuffers < 1)
        return E_FAIL;
    *request = actual;
    return result;
}

// On success the record takes over the reference that came with the sample and must see it
// released. On failure the record is left unwritten.
HRESULT CDXPlugOutputPin::GetOutputBuffer(CDXBuffer &record, REFERENCE_TIME *start, bool syncPoint, bool discontinuity,
                                          bool preroll) {
    if (!IsConnected())
        return E_UNEXPECTED;
    IMediaSample *sample = nullptr;
    const HRESULT result = GetDeliveryBuffer(&sample, nullptr, nullptr, 0);
    if (FAILED(result))
        return result;
    if (!sample)
        return E_POINTER;
    AM_MEDIA_TYPE *carried = nullptr;
    // A type is attached only when the buffer brings a format of its own. The attached copy is
    // freed whether or not it is accepted, and a refused sample is released as well, since no
    // record will own it.
    if (sample->GetMediaType(&carried) == S_OK && carried) {
        const bool kept = CanChangeAudioType(PINDIR_OUTPUT, *m_plug->GetOutputFormat(), *carried);
        DirectShowBase::DeleteMediaType(carried);
        if (!kept) {
            sample->Release();
            return VFW_E_TYPE_NOT_ACCEPTED;
        }
    }
    // A null start clears the times, so that none from an earlier use of the buffer goes
    // downstream.
    sample->SetTime(start, nullptr);
    sample->SetSyncPoint(syncPoint);
    sample->SetDiscontinuity(discontinuity);
    sample->SetPreroll(preroll);
    const LONG align = m_plug->GetOutputFormat()->nBlockAlign;
    // This counts the buffer's capacity, not its data: 8192 bytes at 8 per frame give 1024 frames,
    // and a remainder is dropped. A frame size of 0 gives no frames instead of a division by zero.
    record.frames = align > 0 ? sample->GetSize() / align : 0;
    record.byteOffset = 0;
    record.sample = sample;
    record.flag = 1;
    WriteSampleFlag(sample, 1);
    return S_OK;
}

} // namespace DXPlugin
} // namespace WexelExt
