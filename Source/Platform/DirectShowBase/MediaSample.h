#pragma once

#include <windows.h>
#include <strmif.h>

namespace DirectShowBase {

class CMemAllocator;

// One buffer of a CMemAllocator with the properties of the media it carries: times, flags, data
// length and a changed media type. It goes back to its allocator, with its properties cleared,
// when its last reference is released. Used by one thread at a time, as a delivered sample is.
class CMediaSample : public IMediaSample2 {
public:
    CMediaSample(CMemAllocator *allocator, BYTE *buffer, LONG size);
    CMediaSample(const CMediaSample &) = delete;
    CMediaSample &operator=(const CMediaSample &) = delete;
    virtual ~CMediaSample();

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void **result) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IMediaSample
    HRESULT STDMETHODCALLTYPE GetPointer(BYTE **buffer) override;
    LONG STDMETHODCALLTYPE GetSize() override { return m_properties.cbBuffer; }
    HRESULT STDMETHODCALLTYPE GetTime(REFERENCE_TIME *start, REFERENCE_TIME *stop) override;
    HRESULT STDMETHODCALLTYPE SetTime(REFERENCE_TIME *start, REFERENCE_TIME *stop) override;
    HRESULT STDMETHODCALLTYPE IsSyncPoint() override { return FlagResult(AM_SAMPLE_SPLICEPOINT); }
    HRESULT STDMETHODCALLTYPE SetSyncPoint(BOOL syncPoint) override;
    HRESULT STDMETHODCALLTYPE IsPreroll() override { return FlagResult(AM_SAMPLE_PREROLL); }
    HRESULT STDMETHODCALLTYPE SetPreroll(BOOL preroll) override;
    LONG STDMETHODCALLTYPE GetActualDataLength() override { return m_properties.lActual; }
    HRESULT STDMETHODCALLTYPE SetActualDataLength(LONG length) override;
    HRESULT STDMETHODCALLTYPE GetMediaType(AM_MEDIA_TYPE **type) override;
    HRESULT STDMETHODCALLTYPE SetMediaType(AM_MEDIA_TYPE *type) override;
    HRESULT STDMETHODCALLTYPE IsDiscontinuity() override { return FlagResult(AM_SAMPLE_DATADISCONTINUITY); }
    HRESULT STDMETHODCALLTYPE SetDiscontinuity(BOOL discontinuity) override;
    HRESULT STDMETHODCALLTYPE GetMediaTime(LONGLONG *start, LONGLONG *stop) override;
    HRESULT STDMETHODCALLTYPE SetMediaTime(LONGLONG *start, LONGLONG *stop) override;

    // IMediaSample2
    HRESULT STDMETHODCALLTYPE GetProperties(DWORD size, BYTE *properties) override;
    HRESULT STDMETHODCALLTYPE SetProperties(DWORD size, const BYTE *properties) override;

    // Readies the sample for a new holder: one reference, no times, flags or media type, the whole
    // buffer as its data. Called by the allocator as it hands the sample out.
    void Reset();

private:
    HRESULT FlagResult(DWORD flag) const { return (m_properties.dwSampleFlags & flag) ? S_OK : S_FALSE; }
    void SetFlag(DWORD flag, BOOL on);
    void ClearMediaType();

    CMemAllocator *m_allocator;
    volatile LONG m_refCount = 0;
    // The properties as IMediaSample2 hands them out; the media type is a copy of the sample's own.
    AM_SAMPLE2_PROPERTIES m_properties{};
    bool m_mediaTimeValid = false;
    LONGLONG m_mediaStart = 0;
    LONGLONG m_mediaStop = 0;
};

} // namespace DirectShowBase
