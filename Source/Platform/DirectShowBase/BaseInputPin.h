#pragma once

#include "Platform/DirectShowBase/BasePin.h"

#include <atomic>

namespace DirectShowBase {

// An input pin that takes samples through IMemInputPin: it keeps the allocator the upstream pin
// chose (offering an allocator of the filter's own when asked for one), and tracks flushing. The
// flushing state is set under the pin's lock and read by the streaming thread without it.
class CBaseInputPin : public CBasePin, public IMemInputPin {
public:
    CBaseInputPin(const wchar_t *objectName, CBaseFilter *filter, CCritSec *lock, HRESULT *result,
                  const wchar_t *pinName);
    ~CBaseInputPin() override;

    DIRECTSHOWBASE_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID id, void **result) override;

    // IMemInputPin
    HRESULT STDMETHODCALLTYPE GetAllocator(IMemAllocator **allocator) override;
    HRESULT STDMETHODCALLTYPE NotifyAllocator(IMemAllocator *allocator, BOOL readOnly) override;
    HRESULT STDMETHODCALLTYPE GetAllocatorRequirements(ALLOCATOR_PROPERTIES *properties) override;
    // Checks the streaming state; a derived pin processes the sample after it.
    HRESULT STDMETHODCALLTYPE Receive(IMediaSample *sample) override;
    HRESULT STDMETHODCALLTYPE ReceiveMultiple(IMediaSample **samples, LONG count, LONG *processed) override;
    HRESULT STDMETHODCALLTYPE ReceiveCanBlock() override;

    // IPin
    HRESULT STDMETHODCALLTYPE BeginFlush() override;
    HRESULT STDMETHODCALLTYPE EndFlush() override;
    HRESULT STDMETHODCALLTYPE EndOfStream() override;

    HRESULT BreakConnect() override;
    HRESULT Inactive() override;

    // S_OK while samples may flow: the filter is not stopped, no flush runs, no run-time error.
    HRESULT CheckStreaming();
    bool IsFlushing() const { return m_flushing; }
    bool IsReadOnly() const { return m_readOnly; }
    IMemAllocator *Allocator() const { return m_allocator; }

protected:
    IMemAllocator *m_allocator = nullptr;
    bool m_readOnly = false;
    std::atomic<bool> m_flushing{false};
    std::atomic<bool> m_runTimeError{false};
};

} // namespace DirectShowBase
