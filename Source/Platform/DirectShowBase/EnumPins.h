#pragma once

#include <windows.h>
#include <strmif.h>

namespace DirectShowBase {

class CBaseFilter;

// Enumerates a filter's pins in their order. Holds a reference on the filter.
class CEnumPins : public IEnumPins {
public:
    explicit CEnumPins(CBaseFilter *filter, int position = 0);
    virtual ~CEnumPins();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void **result) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE Next(ULONG count, IPin **pins, ULONG *fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumPins **clone) override;

private:
    volatile LONG m_refCount = 0;
    CBaseFilter *m_filter;
    int m_position;
};

} // namespace DirectShowBase
