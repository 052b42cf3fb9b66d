#pragma once

#include "Platform/DirectShowBase/BaseInputPin.h"

namespace WexelExt {
namespace DXPlugin {

class CDXPlug;

// The filter's input pin "Input": it takes the audio types the processor accepts and hands each
// received media sample to the filter's processing.
class CDXPlugInputPin : public DirectShowBase::CBaseInputPin {
public:
    CDXPlugInputPin(CDXPlug *filter, HRESULT *result);

    HRESULT CheckMediaType(const DirectShowBase::CMediaType *type) override;

protected:
    CDXPlug *m_plug;
};

} // namespace DXPlugin
} // namespace WexelExt
