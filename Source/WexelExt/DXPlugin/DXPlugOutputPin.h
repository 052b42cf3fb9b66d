#pragma once

#include "Platform/DirectShowBase/BaseOutputPin.h"

namespace WexelExt {
namespace DXPlugin {

class CDXPlug;

// The filter's output pin "Output": it offers the audio types the processor can produce from the
// input's and delivers the processed samples downstream.
class CDXPlugOutputPin : public DirectShowBase::CBaseOutputPin {
public:
    CDXPlugOutputPin(CDXPlug *filter, HRESULT *result);

    HRESULT CheckMediaType(const DirectShowBase::CMediaType *type) override;
    HRESULT DecideBufferSize(IMemAllocator *allocator, ALLOCATOR_PROPERTIES *request) override;

protected:
    CDXPlug *m_plug;
};

} // namespace DXPlugin
} // namespace WexelExt
