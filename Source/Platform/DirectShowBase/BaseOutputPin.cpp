/*
 * Connects to a downstream input pin, settles the allocator both sides will use, and passes
 * samples and stream events on. CheckConnect obtains the IMemInputPin, CompleteConnect needs it to
 * choose the allocator, and Active commits that allocator before buffers are requested. Samples
 * travel through m_input, while end of stream, flushes and segments go through m_connected.
 */
#include "Platform/DirectShowBase/BaseOutputPin.h"

#include "Platform/DirectShowBase/MemAllocator.h"

#include <vfwmsgs.h>

namespace DirectShowBase {

CBaseOutputPin::CBaseOutputPin(const wchar_t *objectName, CBaseFilter *filter, CCritSec *lock, HRESULT *result,
                               const wchar_t *pinName)
    : CBasePin(objectName, filter, lock, result, pinName, PINDIR_OUTPUT) {}

CBaseOutputPin::~CBaseOutputPin() {
    // In a destructor this call runs this class's own version, even when a derived class overrides
    // it.
    BreakConnect();
}

HRESULT CBaseOutputPin::CheckConnect(IPin *pin) {
    HRESULT result = CBasePin::CheckConnect(pin);
    if (FAILED(result)) {
        return result;
    }
    // An earlier connection attempt may have left an interface here, which would leak if
    // overwritten.
    if (m_input) {
        m_input->Release();
        m_input = nullptr;
    }
    result = pin->QueryInterface(IID_IMemInputPin, reinterpret_cast<void **>(&m_input));
    if (FAILED(result)) {
        m_input = nullptr;
        return E_NOINTERFACE;
    }
    return S_OK;
}

HRESULT CBaseOutputPin::CompleteConnect(IPin *) {
    return DecideAllocator(m_input, &m_allocator);
}

HRESULT CBaseOutputPin::BreakConnect() {
    if (m_allocator) {
        m_allocator->Decommit();
        m_allocator->Release();
        m_allocator = nullptr;
    }
    if (m_input) {
        m_input->Release();
        m_input = nullptr;
    }
    return S_OK;
}

HRESULT CBaseOutputPin::DecideAllocator(IMemInputPin *pin, IMemAllocator **allocator) {
    if (!pin || !allocator) {
        return E_POINTER;
    }
    *allocator = nullptr;
    ALLOCATOR_PROPERTIES request{};
    // The result is ignored on purpose: a pin that answers E_NOTIMPL leaves the request at zero,
    // and the alignment then becomes 1, the smallest usable value.
    pin->GetAllocatorRequirements(&request);
    if (request.cbAlign == 0) {
        request.cbAlign = 1;
    }
    // Sizes the allocator and hands it downstream; one that fails either is released.
    const auto settle = [&](HRESULT result) {
        if (SUCCEEDED(result)) {
            result = DecideBufferSize(*allocator, &request);
        }
        if (SUCCEEDED(result)) {
            result = pin->NotifyAllocator(*allocator, FALSE);
        }
        if (FAILED(result) && *allocator) {
            (*allocator)->Release();
            *allocator = nullptr;
        }
        return result;
    };
    // The downstream allocator gets the full trial, sizing included, so one that is offered but
    // cannot be sized also leads to the fallback.
    if (SUCCEEDED(settle(pin->GetAllocator(allocator)))) {
        return S_OK;
    }
    // The downstream pin has no allocator (or refused it): use one of the filter's own.
    const HRESULT result = settle(InitAllocator(allocator));
    // Other success codes are reduced to S_OK.
    return SUCCEEDED(result) ? S_OK : result;
}

HRESULT CBaseOutputPin::InitAllocator(IMemAllocator **allocator) {
    return CreateMemAllocator(allocator);
}

HRESULT CBaseOutputPin::Active() {
    // A missing allocator is an error here, which makes CBaseFilter::Pause undo the pins already
    // activated.
    return m_allocator ? m_allocator->Commit() : VFW_E_NO_ALLOCATOR;
}

HRESULT CBaseOutputPin::Inactive() {
    // Decommitting also wakes a thread waiting in GetBuffer for a free sample, so streaming can
    // end.
    return m_allocator ? m_allocator->Decommit() : VFW_E_NO_ALLOCATOR;
}

HRESULT CBaseOutputPin::GetDeliveryBuffer(IMediaSample **sample, REFERENCE_TIME *start, REFERENCE_TIME *stop,
                                          DWORD flags) {
    if (!sample) {
        return E_POINTER;
    }
    if (!m_allocator) {
        *sample = nullptr;
        return VFW_E_NO_ALLOCATOR;
    }
    return m_allocator->GetBuffer(sample, start, stop, flags);
}

HRESULT CBaseOutputPin::Deliver(IMediaSample *sample) {
    // The downstream answer is returned unchanged, so the caller sees S_FALSE when that pin is
    // flushing and should stop sending.
    return m_input ? m_input->Receive(sample) : VFW_E_NOT_CONNECTED;
}

HRESULT CBaseOutputPin::DeliverEndOfStream() {
    return m_connected ? m_connected->EndOfStream() : VFW_E_NOT_CONNECTED;
}

HRESULT CBaseOutputPin::DeliverBeginFlush() {
    return m_connected ? m_connected->BeginFlush() : VFW_E_NOT_CONNECTED;
}

HRESULT CBaseOutputPin::DeliverEndFlush() {
    return m_connected ? m_connected->EndFlush() : VFW_E_NOT_CONNECTED;
}

HRESULT CBaseOutputPin::DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
    return m_connected ? m_connected->NewSegment(start, stop, rate) : VFW_E_NOT_CONNECTED;
}

HRESULT CBaseOutputPin::EndOfStream() {
    return E_UNEXPECTED;
}

HRESULT CBaseOutputPin::BeginFlush() {
    return E_UNEXPECTED;
}

HRESULT CBaseOutputPin::EndFlush() {
    return E_UNEXPECTED;
}

} // namespace DirectShowBase
