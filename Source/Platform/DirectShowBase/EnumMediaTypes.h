#pragma once

#include <windows.h>
#include <strmif.h>

namespace DirectShowBase {

class CBasePin;

// Enumerates a pin's preferred media types (its GetMediaType by position) as task-memory copies.
// Holds a reference on the pin, and so on its filter.
class CEnumMediaTypes : public IEnumMediaTypes {
public:
    explicit CEnumMediaTypes(CBasePin *pin, ULONG position = 0);
    virtual ~CEnumMediaTypes();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void **result) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE Next(ULONG count, AM_MEDIA_TYPE **types, ULONG *fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumMediaTypes **clone) override;

private:
    volatile LONG m_refCount = 0;
    CBasePin *m_pin;
    ULONG m_position;
};

} // namespace DirectShowBase
