#pragma once

#include "Platform/DirectShowBase/BasePin.h"

namespace DirectShowBase {

// An output pin that delivers samples to a downstream IMemInputPin. At connection it agrees on an
// allocator: the downstream pin's when it offers one, else one of the filter's own, sized by
// DecideBufferSize. The allocator is committed while the filter is active.
class CBaseOutputPin : public CBasePin {
public:
    CBaseOutputPin(const wchar_t *objectName, CBaseFilter *filter, CCritSec *lock, HRESULT *result,
                   const wchar_t *pinName);
    ~CBaseOutputPin() override;

    HRESULT CheckConnect(IPin *pin) override;
    HRESULT CompleteConnect(IPin *receivePin) override;
    HRESULT BreakConnect() override;
    HRESULT Active() override;
    HRESULT Inactive() override;

    // Sets the allocator's properties from the downstream requirements in the request.
    virtual HRESULT DecideBufferSize(IMemAllocator *allocator, ALLOCATOR_PROPERTIES *request) = 0;
    virtual HRESULT DecideAllocator(IMemInputPin *pin, IMemAllocator **allocator);
    virtual HRESULT InitAllocator(IMemAllocator **allocator);

    virtual HRESULT GetDeliveryBuffer(IMediaSample **sample, REFERENCE_TIME *start, REFERENCE_TIME *stop, DWORD flags);
    virtual HRESULT Deliver(IMediaSample *sample);
    virtual HRESULT DeliverEndOfStream();
    virtual HRESULT DeliverBeginFlush();
    virtual HRESULT DeliverEndFlush();
    virtual HRESULT DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate);

    // An output pin receives no stream notifications.
    HRESULT STDMETHODCALLTYPE EndOfStream() override;
    HRESULT STDMETHODCALLTYPE BeginFlush() override;
    HRESULT STDMETHODCALLTYPE EndFlush() override;

    IMemAllocator *Allocator() const { return m_allocator; }

protected:
    IMemAllocator *m_allocator = nullptr;
    IMemInputPin *m_input = nullptr;
};

} // namespace DirectShowBase
