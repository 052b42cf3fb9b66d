#include "WexelExt/DXPlugin/DXPlugInputPin.h"

#include "WexelExt/DXPlugin/AudioMediaType.h"
#include "WexelExt/DXPlugin/DXPlug.h"

namespace WexelExt {
namespace DXPlugin {

CDXPlugInputPin::CDXPlugInputPin(CDXPlug *filter, HRESULT *result)
    : CBaseInputPin(L"Input pin", filter, filter, result, L"Input"), m_plug(filter) {}

HRESULT CDXPlugInputPin::CheckMediaType(const DirectShowBase::CMediaType *type) {
    return CheckAudioMediaType(*m_plug, PINDIR_INPUT, type);
}

} // namespace DXPlugin
} // namespace WexelExt
