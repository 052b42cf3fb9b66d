#include "WexelExt/DXPlugin/DXPlugOutputPin.h"

#include "WexelExt/DXPlugin/AudioMediaType.h"
#include "WexelExt/DXPlugin/DXPlug.h"

namespace WexelExt {
namespace DXPlugin {

CDXPlugOutputPin::CDXPlugOutputPin(CDXPlug *filter, HRESULT *result)
    : CBaseOutputPin(L"Output pin", filter, filter, result, L"Output"), m_plug(filter) {}

HRESULT CDXPlugOutputPin::CheckMediaType(const DirectShowBase::CMediaType *type) {
    return CheckAudioMediaType(*m_plug, PINDIR_OUTPUT, type);
}

HRESULT CDXPlugOutputPin::DecideBufferSize(IMemAllocator *, ALLOCATOR_PROPERTIES *) {
    return E_NOTIMPL;
}

} // namespace DXPlugin
} // namespace WexelExt
