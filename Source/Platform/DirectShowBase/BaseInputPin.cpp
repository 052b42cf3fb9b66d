/*
 * Receives samples from an upstream pin and decides whether the stream may flow. Upstream first
 * agrees on an allocator through GetAllocator and NotifyAllocator, then calls Receive, which gives
 * the verdict of CheckStreaming. That verdict combines the filter's state with the flushing and
 * run-time error flags, which the flush calls and Inactive reset.
 */
#include "Platform/DirectShowBase/BaseInputPin.h"

#include "Platform/DirectShowBase/BaseFilter.h"
#include "Platform/DirectShowBase/MemAllocator.h"

#include <vfwmsgs.h>

namespace DirectShowBase {

CBaseInputPin::CBaseInputPin(const wchar_t *objectName, CBaseFilter *filter, CCritSec *lock, HRESULT *result,
                             const wchar_t *pinName)
    : CBasePin(objectName, filter, lock, result, pinName, PINDIR_INPUT) {}

CBaseInputPin::~CBaseInputPin() {
    if (m_allocator) {
        m_allocator->Release();
    }
}

HRESULT CBaseInputPin::NonDelegatingQueryInterface(REFIID id, void **result) {
    if (!result) {
        return E_POINTER;
    }
    if (IsEqualIID(id, IID_IMemInputPin)) {
        return GetInterface(static_cast<IMemInputPin *>(this), result);
    }
    return CBasePin::NonDelegatingQueryInterface(id, result);
}

HRESULT CBaseInputPin::GetAllocator(IMemAllocator **allocator) {
    if (!allocator) {
        return E_POINTER;
    }
    CAutoLock lock(m_lock);
    // Created on first request and then kept, so later calls return the same allocator until
    // NotifyAllocator or BreakConnect replaces or drops it. The pin and the caller each hold a
    // reference.
    if (!m_allocator) {
        const HRESULT result = CreateMemAllocator(&m_allocator);
        if (FAILED(result)) {
            m_allocator = nullptr;
            *allocator = nullptr;
            return result;
        }
    }
    *allocator = m_allocator;
    m_allocator->AddRef();
    return S_OK;
}

HRESULT CBaseInputPin::NotifyAllocator(IMemAllocator *allocator, BOOL readOnly) {
    if (!allocator) {
        return E_POINTER;
    }
    CAutoLock lock(m_lock);
    // Upstream may hand back the very allocator this pin already holds, so it is counted before
    // the old reference goes.
    allocator->AddRef();
    if (m_allocator) {
        m_allocator->Release();
    }
    m_allocator = allocator;
    m_readOnly = readOnly != FALSE;
    return S_OK;
}

// CBaseOutputPin ignores this failure and goes on with its zeroed request.
HRESULT CBaseInputPin::GetAllocatorRequirements(ALLOCATOR_PROPERTIES *) {
    return E_NOTIMPL;
}

// The order of the tests sets the answer: a stopped filter gives an error even during a flush, and
// a flush hides a run-time error behind S_FALSE.
HRESULT CBaseInputPin::CheckStreaming() {
    if (IsStopped()) {
        return VFW_E_WRONG_STATE;
    }
    if (m_flushing) {
        return S_FALSE;
    }
    if (m_runTimeError) {
        return VFW_E_RUNTIME_ERROR;
    }
    return S_OK;
}

HRESULT CBaseInputPin::Receive(IMediaSample *sample) {
    if (!sample) {
        return E_POINTER;
    }
    // S_FALSE passes SUCCEEDED, so a derived pin must compare with S_OK before it processes the
    // sample.
    return CheckStreaming();
}

HRESULT CBaseInputPin::ReceiveMultiple(IMediaSample **samples, LONG count, LONG *processed) {
    if (!samples || !processed) {
        return E_POINTER;
    }
    HRESULT result = S_OK;
    *processed = 0;
    // The processed count is also the index of the next sample. If the third of five returns
    // S_FALSE, the loop ends with a count of 2 and S_FALSE. A count of zero or less gives S_OK.
    while (count-- > 0) {
        result = Receive(samples[*processed]);
        if (result != S_OK) {
            break;
        }
        ++*processed;
    }
    return result;
}

HRESULT CBaseInputPin::ReceiveCanBlock() {
    // Blocks when a downstream input pin of this filter can.
    int outputs = 0;
    for (int i = 0; i < m_filter->GetPinCount(); ++i) {
        CBasePin *pin = m_filter->GetPin(i);
        PIN_DIRECTION direction;
        if (!pin || FAILED(pin->QueryDirection(&direction)) || direction != PINDIR_OUTPUT) {
            continue;
        }
        ++outputs;
        IPin *connected = pin->GetConnected();
        // An unconnected output counts as able to block, as does a peer without IMemInputPin.
        // S_FALSE needs at least one output and a firm S_FALSE from every peer.
        if (!connected) {
            return S_OK;
        }
        IMemInputPin *input = nullptr;
        if (SUCCEEDED(connected->QueryInterface(IID_IMemInputPin, reinterpret_cast<void **>(&input)))) {
            const HRESULT result = input->ReceiveCanBlock();
            input->Release();
            if (result != S_FALSE) {
                return S_OK;
            }
        } else {
            return S_OK;
        }
    }
    return outputs == 0 ? S_OK : S_FALSE;
}

HRESULT CBaseInputPin::BeginFlush() {
    CAutoLock lock(m_lock);
    m_flushing = true;
    return S_OK;
}

HRESULT CBaseInputPin::EndFlush() {
    CAutoLock lock(m_lock);
    m_flushing = false;
    m_runTimeError = false;
    return S_OK;
}

HRESULT CBaseInputPin::EndOfStream() {
    const HRESULT result = CheckStreaming();
    return result == S_OK ? S_OK : result;
}

HRESULT CBaseInputPin::BreakConnect() {
    if (m_allocator) {
        // Upstream may still hold the allocator, so releasing it alone would not stop it from
        // handing out buffers.
        m_allocator->Decommit();
        m_allocator->Release();
        m_allocator = nullptr;
    }
    return S_OK;
}

// Decommits but keeps the allocator, so the connection can be activated again; the upstream
// CBaseOutputPin commits it in Active.
HRESULT CBaseInputPin::Inactive() {
    m_runTimeError = false;
    if (m_allocator) {
        return m_allocator->Decommit();
    }
    return S_OK;
}

} // namespace DirectShowBase
