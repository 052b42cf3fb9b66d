#include "Platform/DirectShowBase/EnumPins.h"

#include "Platform/DirectShowBase/BaseFilter.h"
#include "Platform/DirectShowBase/BasePin.h"

#include <new>

namespace DirectShowBase {

CEnumPins::CEnumPins(CBaseFilter *filter, int position) : m_filter(filter), m_position(position) {
    m_filter->AddRef();
}

CEnumPins::~CEnumPins() {
    m_filter->Release();
}

HRESULT CEnumPins::QueryInterface(REFIID id, void **result) {
    if (!result) {
        return E_POINTER;
    }
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IEnumPins)) {
        *result = static_cast<IEnumPins *>(this);
        AddRef();
        return S_OK;
    }
    *result = nullptr;
    return E_NOINTERFACE;
}

ULONG CEnumPins::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&m_refCount));
}

ULONG CEnumPins::Release() {
    const LONG count = InterlockedDecrement(&m_refCount);
    if (count == 0) {
        delete this;
    }
    return static_cast<ULONG>(count);
}

HRESULT CEnumPins::Next(ULONG count, IPin **pins, ULONG *fetched) {
    if (!pins || (count > 1 && !fetched)) {
        return E_POINTER;
    }
    ULONG done = 0;
    while (done < count && m_position < m_filter->GetPinCount()) {
        CBasePin *pin = m_filter->GetPin(m_position++);
        if (!pin) {
            continue;
        }
        pins[done] = pin;
        pin->AddRef();
        ++done;
    }
    if (fetched) {
        *fetched = done;
    }
    return done == count ? S_OK : S_FALSE;
}

HRESULT CEnumPins::Skip(ULONG count) {
    const int left = m_filter->GetPinCount() - m_position;
    if (static_cast<LONGLONG>(count) > left) {
        m_position = m_filter->GetPinCount();
        return S_FALSE;
    }
    m_position += static_cast<int>(count);
    return S_OK;
}

HRESULT CEnumPins::Reset() {
    m_position = 0;
    return S_OK;
}

HRESULT CEnumPins::Clone(IEnumPins **clone) {
    if (!clone) {
        return E_POINTER;
    }
    *clone = new (std::nothrow) CEnumPins(m_filter, m_position);
    if (!*clone) {
        return E_OUTOFMEMORY;
    }
    (*clone)->AddRef();
    return S_OK;
}

} // namespace DirectShowBase
