#include "Platform/DirectShowBase/EnumMediaTypes.h"

#include "Platform/DirectShowBase/BasePin.h"

#include <vfwmsgs.h>

#include <new>

namespace DirectShowBase {

CEnumMediaTypes::CEnumMediaTypes(CBasePin *pin, ULONG position) : m_pin(pin), m_position(position) {
    m_pin->AddRef();
}

CEnumMediaTypes::~CEnumMediaTypes() {
    m_pin->Release();
}

HRESULT CEnumMediaTypes::QueryInterface(REFIID id, void **result) {
    if (!result) {
        return E_POINTER;
    }
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IEnumMediaTypes)) {
        *result = static_cast<IEnumMediaTypes *>(this);
        AddRef();
        return S_OK;
    }
    *result = nullptr;
    return E_NOINTERFACE;
}

ULONG CEnumMediaTypes::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&m_refCount));
}

ULONG CEnumMediaTypes::Release() {
    const LONG count = InterlockedDecrement(&m_refCount);
    if (count == 0) {
        delete this;
    }
    return static_cast<ULONG>(count);
}

HRESULT CEnumMediaTypes::Next(ULONG count, AM_MEDIA_TYPE **types, ULONG *fetched) {
    if (!types || (count > 1 && !fetched)) {
        return E_POINTER;
    }
    ULONG done = 0;
    while (done < count) {
        CMediaType type;
        if (m_pin->GetMediaType(static_cast<int>(m_position), &type) != S_OK) {
            break;
        }
        types[done] = CreateMediaType(&type);
        if (!types[done]) {
            break;
        }
        ++m_position;
        ++done;
    }
    if (fetched) {
        *fetched = done;
    }
    return done == count ? S_OK : S_FALSE;
}

HRESULT CEnumMediaTypes::Skip(ULONG count) {
    CMediaType type;
    if (m_pin->GetMediaType(static_cast<int>(m_position + count) - 1, &type) != S_OK) {
        return S_FALSE;
    }
    m_position += count;
    return S_OK;
}

HRESULT CEnumMediaTypes::Reset() {
    m_position = 0;
    return S_OK;
}

HRESULT CEnumMediaTypes::Clone(IEnumMediaTypes **clone) {
    if (!clone) {
        return E_POINTER;
    }
    *clone = new (std::nothrow) CEnumMediaTypes(m_pin, m_position);
    if (!*clone) {
        return E_OUTOFMEMORY;
    }
    (*clone)->AddRef();
    return S_OK;
}

} // namespace DirectShowBase
