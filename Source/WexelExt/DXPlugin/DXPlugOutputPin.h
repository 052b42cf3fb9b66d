#pragma once

#include "WexelExt/DXPlugin/DXBuffer.h"

#include "Platform/DirectShowBase/BaseOutputPin.h"

#include <atomic>

namespace WexelExt {
namespace DXPlugin {

class CDXPlug;

// The filter's output pin "Output": once the input is connected it offers the upstream types,
// accepts those the processor can produce from the input's, sizes the downstream buffers for a
// whole input buffer, and hands out the platform's position pass-through for seeking (one per
// pin, however many threads ask for it first at once).
class CDXPlugOutputPin : public DirectShowBase::CBaseOutputPin {
public:
    CDXPlugOutputPin(CDXPlug *filter, HRESULT *result);
    ~CDXPlugOutputPin() override;

    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID id, void **result) override;
    HRESULT STDMETHODCALLTYPE EnumMediaTypes(IEnumMediaTypes **types) override;

    HRESULT CheckMediaType(const DirectShowBase::CMediaType *type) override;
    // Connected, only the current format: reception sizes every delivery buffer by it.
    HRESULT STDMETHODCALLTYPE QueryAccept(const AM_MEDIA_TYPE *type) override;
    HRESULT SetMediaType(const DirectShowBase::CMediaType *type) override;
    HRESULT GetMediaType(int position, DirectShowBase::CMediaType *type) override;
    HRESULT DecideBufferSize(IMemAllocator *allocator, ALLOCATOR_PROPERTIES *request) override;

    // A delivery buffer in record: its frames, offset 0, the host's sample flag set. The times,
    // when start is given, and the properties are set on the sample. A buffer that carries another
    // format than the output's is refused (VFW_E_TYPE_NOT_ACCEPTED).
    HRESULT GetOutputBuffer(CDXBuffer &record, REFERENCE_TIME *start, bool syncPoint, bool discontinuity, bool preroll);

private:
    CDXPlug *m_plug;
    LONG m_checking = 0;
    std::atomic<IUnknown *> m_positionPassThru{nullptr};
};

} // namespace DXPlugin
} // namespace WexelExt
