#pragma once

#include "Platform/DirectShowBase/BaseInputPin.h"

namespace WexelExt {
namespace DXPlugin {

class CDXPlug;

// The filter's input pin "Input": it accepts the audio types the processor can take, keeps the
// filter's input format (also when a sample brings another encoding), and runs the reception of
// each media sample under the streaming lock: the sample is cut at the automation's change points,
// processed segment by segment and delivered downstream. End of stream renders the effect's tail;
// flushes and new segments pass downstream. Its state lock is the filter lock.
class CDXPlugInputPin : public DirectShowBase::CBaseInputPin {
public:
    CDXPlugInputPin(CDXPlug *filter, HRESULT *result);

    HRESULT CheckMediaType(const DirectShowBase::CMediaType *type) override;
    HRESULT SetMediaType(const DirectShowBase::CMediaType *type) override;
    HRESULT CompleteConnect(IPin *receivePin) override;
    // Connected, only a type the filter can switch to while streaming (another encoding at the
    // same rate and channel count).
    HRESULT STDMETHODCALLTYPE QueryAccept(const AM_MEDIA_TYPE *type) override;

    HRESULT STDMETHODCALLTYPE Receive(IMediaSample *sample) override;
    HRESULT STDMETHODCALLTYPE EndOfStream() override;
    HRESULT STDMETHODCALLTYPE BeginFlush() override;
    HRESULT STDMETHODCALLTYPE EndFlush() override;
    HRESULT STDMETHODCALLTYPE NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

private:
    HRESULT CheckTypeChange(const DirectShowBase::CMediaType &type);
    // A sample carrying a new type: the filter takes the type before the sample, or refuses both.
    HRESULT TakeTypeOfSample(IMediaSample *sample);

    CDXPlug *m_plug;
    LONG m_checking = 0;
};

} // namespace DXPlugin
} // namespace WexelExt
