/*
 * Wraps one fixed buffer with the times, flags and media type that travel with it. A sample is
 * reused: its last Release hands it back to the allocator instead of deleting it, and Reset
 * prepares it for the next holder. Most state sits in m_properties, where dwSampleFlags tells
 * which fields are valid; media times have their own flag. The attached media type is a private
 * copy, replaced or freed through SetMediaType and ClearMediaType.
 */
#include "Platform/DirectShowBase/MediaSample.h"

#include "Platform/DirectShowBase/MediaType.h"
#include "Platform/DirectShowBase/MemAllocator.h"

#include <vfwmsgs.h>

#include <algorithm>
#include <cstring>

namespace DirectShowBase {

namespace {

// The sample flags a holder may set through SetProperties.
constexpr DWORD kSettableSampleFlags = AM_SAMPLE_SPLICEPOINT | AM_SAMPLE_PREROLL | AM_SAMPLE_DATADISCONTINUITY |
                                       AM_SAMPLE_TYPECHANGED | AM_SAMPLE_TIMEVALID | AM_SAMPLE_TIMEDISCONTINUITY |
                                       AM_SAMPLE_FLUSH_ON_PAUSE | AM_SAMPLE_STOPVALID | AM_SAMPLE_ENDOFSTREAM;

} // namespace

// The buffer is only pointed at, not freed by the sample. The whole buffer counts as data at
// first.
CMediaSample::CMediaSample(CMemAllocator *allocator, BYTE *buffer, LONG size) : m_allocator(allocator) {
    m_properties.cbData = sizeof m_properties;
    m_properties.pbBuffer = buffer;
    m_properties.cbBuffer = size;
    m_properties.lActual = size;
}

CMediaSample::~CMediaSample() {
    ClearMediaType();
}

HRESULT CMediaSample::QueryInterface(REFIID id, void **result) {
    if (!result) {
        return E_POINTER;
    }
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IMediaSample) || IsEqualIID(id, IID_IMediaSample2)) {
        *result = static_cast<IMediaSample2 *>(this);
        AddRef();
        return S_OK;
    }
    *result = nullptr;
    return E_NOINTERFACE;
}

ULONG CMediaSample::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&m_refCount));
}

ULONG CMediaSample::Release() {
    const LONG count = InterlockedDecrement(&m_refCount);
    if (count == 0) {
        // Freed before the sample goes back, because from ReleaseBuffer on it may belong to
        // another holder.
        ClearMediaType();
        m_allocator->ReleaseBuffer(this);
    }
    return static_cast<ULONG>(count);
}

HRESULT CMediaSample::GetPointer(BYTE **buffer) {
    if (!buffer) {
        return E_POINTER;
    }
    *buffer = m_properties.pbBuffer;
    return S_OK;
}

HRESULT CMediaSample::GetTime(REFERENCE_TIME *start, REFERENCE_TIME *stop) {
    if (!start || !stop) {
        return E_POINTER;
    }
    if (!(m_properties.dwSampleFlags & AM_SAMPLE_TIMEVALID)) {
        return VFW_E_SAMPLE_TIME_NOT_SET;
    }
    *start = m_properties.tStart;
    // With only a start time, the stop is made up as one unit later: a start of 500 gives 501, and
    // the return code tells the caller so.
    if (!(m_properties.dwSampleFlags & AM_SAMPLE_STOPVALID)) {
        *stop = m_properties.tStart + 1;
        return VFW_S_NO_STOP_TIME;
    }
    *stop = m_properties.tStop;
    return S_OK;
}

HRESULT CMediaSample::SetTime(REFERENCE_TIME *start, REFERENCE_TIME *stop) {
    // Both flags are cleared first, so a null start removes the times altogether and a stop
    // without a start is ignored.
    m_properties.dwSampleFlags &= ~static_cast<DWORD>(AM_SAMPLE_TIMEVALID | AM_SAMPLE_STOPVALID);
    if (start) {
        m_properties.tStart = *start;
        m_properties.dwSampleFlags |= AM_SAMPLE_TIMEVALID;
        if (stop) {
            m_properties.tStop = *stop;
            m_properties.dwSampleFlags |= AM_SAMPLE_STOPVALID;
        }
    }
    return S_OK;
}

HRESULT CMediaSample::SetSyncPoint(BOOL syncPoint) {
    SetFlag(AM_SAMPLE_SPLICEPOINT, syncPoint);
    return S_OK;
}

HRESULT CMediaSample::SetPreroll(BOOL preroll) {
    SetFlag(AM_SAMPLE_PREROLL, preroll);
    return S_OK;
}

HRESULT CMediaSample::SetActualDataLength(LONG length) {
    // Zero and the full buffer size are both allowed; a refused length leaves the old one in
    // place.
    if (length < 0 || length > m_properties.cbBuffer) {
        return VFW_E_BUFFER_OVERFLOW;
    }
    m_properties.lActual = length;
    return S_OK;
}

HRESULT CMediaSample::GetMediaType(AM_MEDIA_TYPE **type) {
    if (!type) {
        return E_POINTER;
    }
    *type = nullptr;
    if (!m_properties.pMediaType) {
        // No type attached is a normal answer, not an error. Otherwise the caller gets its own
        // copy to free with DeleteMediaType.
        return S_FALSE;
    }
    *type = CreateMediaType(m_properties.pMediaType);
    return *type ? S_OK : E_OUTOFMEMORY;
}

HRESULT CMediaSample::SetMediaType(AM_MEDIA_TYPE *type) {
    // The old type goes first, so a null argument just removes it, and a failed copy leaves the
    // sample with no type and the flag off.
    ClearMediaType();
    if (!type) {
        return S_OK;
    }
    m_properties.pMediaType = CreateMediaType(type);
    if (!m_properties.pMediaType) {
        return E_OUTOFMEMORY;
    }
    m_properties.dwSampleFlags |= AM_SAMPLE_TYPECHANGED;
    return S_OK;
}

HRESULT CMediaSample::SetDiscontinuity(BOOL discontinuity) {
    SetFlag(AM_SAMPLE_DATADISCONTINUITY, discontinuity);
    return S_OK;
}

HRESULT CMediaSample::GetMediaTime(LONGLONG *start, LONGLONG *stop) {
    if (!start || !stop) {
        return E_POINTER;
    }
    if (!m_mediaTimeValid) {
        return VFW_E_MEDIA_TIME_NOT_SET;
    }
    *start = m_mediaStart;
    *stop = m_mediaStop;
    return S_OK;
}

HRESULT CMediaSample::SetMediaTime(LONGLONG *start, LONGLONG *stop) {
    // A null start withdraws the media times whatever stop is. A start without a stop is refused,
    // unlike in SetTime.
    if (!start) {
        m_mediaTimeValid = false;
        return S_OK;
    }
    if (!stop) {
        return E_POINTER;
    }
    m_mediaStart = *start;
    m_mediaStop = *stop;
    m_mediaTimeValid = true;
    return S_OK;
}

// The pointers inside the copied fields still refer to the sample's own buffer and media type, so
// the caller must not free them.
HRESULT CMediaSample::GetProperties(DWORD size, BYTE *properties) {
    if (!properties) {
        return E_POINTER;
    }
    // A caller may ask for the leading fields only.
    std::memcpy(properties, &m_properties, std::min<size_t>(size, sizeof m_properties));
    return S_OK;
}

HRESULT CMediaSample::SetProperties(DWORD size, const BYTE *properties) {
    if (!properties) {
        return E_POINTER;
    }
    AM_SAMPLE2_PROPERTIES given{};
    // The fields applied below all lie before pbBuffer, so a shorter structure can't be accepted.
    // The buffer fields may be left out.
    if (size < offsetof(AM_SAMPLE2_PROPERTIES, pbBuffer) || size > sizeof given) {
        return E_INVALIDARG;
    }
    std::memcpy(&given, properties, size);
    // The size stated inside the structure must agree with the size passed.
    if (given.cbData != size) {
        return E_INVALIDARG;
    }
    if (given.lActual < 0 || given.lActual > m_properties.cbBuffer) {
        return VFW_E_BUFFER_OVERFLOW;
    }
    // The earlier checks change nothing when they refuse. From here on a failure can leave the
    // sample without its former type, though its other properties are untouched.
    if (given.dwSampleFlags & AM_SAMPLE_TYPECHANGED) {
        const HRESULT result = SetMediaType(given.pMediaType);
        if (FAILED(result)) {
            return result;
        }
    } else {
        ClearMediaType();
    }
    // The buffer stays the sample's own whatever the caller passed.
    m_properties.dwTypeSpecificFlags = given.dwTypeSpecificFlags;
    // Flags outside the settable set are dropped. AM_SAMPLE_TYPECHANGED follows the type really
    // attached, so a caller who sets it with a null type ends up without it.
    m_properties.dwSampleFlags = (given.dwSampleFlags & kSettableSampleFlags) |
                                 (m_properties.pMediaType ? static_cast<DWORD>(AM_SAMPLE_TYPECHANGED) : 0);
    m_properties.lActual = given.lActual;
    m_properties.tStart = given.tStart;
    m_properties.tStop = given.tStop;
    m_properties.dwStreamId = given.dwStreamId;
    return S_OK;
}

void CMediaSample::Reset() {
    // Written directly, not incremented: the count becomes the new holder's single reference. This
    // must run only while nobody holds the sample.
    m_refCount = 1;
    ClearMediaType();
    m_properties.dwTypeSpecificFlags = 0;
    m_properties.dwSampleFlags = 0;
    // Back to the full buffer: after a holder used 100 bytes of 4096, the next one sees 4096
    // again.
    m_properties.lActual = m_properties.cbBuffer;
    m_properties.tStart = 0;
    m_properties.tStop = 0;
    m_properties.dwStreamId = AM_STREAM_MEDIA;
    // The old media time values may stay, since GetMediaTime refuses to return them while this is
    // false.
    m_mediaTimeValid = false;
}

void CMediaSample::SetFlag(DWORD flag, BOOL on) {
    if (on) {
        m_properties.dwSampleFlags |= flag;
    } else {
        m_properties.dwSampleFlags &= ~flag;
    }
}

// Keeps pointer and flag in step: with no type attached, AM_SAMPLE_TYPECHANGED is off too. Nulling
// the pointer makes repeated calls harmless, as when Release and later Reset both clear.
void CMediaSample::ClearMediaType() {
    if (m_properties.pMediaType) {
        DeleteMediaType(m_properties.pMediaType);
        m_properties.pMediaType = nullptr;
    }
    m_properties.dwSampleFlags &= ~static_cast<DWORD>(AM_SAMPLE_TYPECHANGED);
}

} // namespace DirectShowBase
