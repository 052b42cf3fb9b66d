/*
 * Creates the system's seeking pass-through object inside an outer object and binds it to an input
 * pin.
 */
#include "Platform/DirectShowBase/PositionPassThru.h"

#include <control.h>
#include <uuids.h>

namespace DirectShowBase {

HRESULT CreatePositionPassThru(IUnknown *outer, IPin *inputPin, IUnknown **inner) {
    if (!outer || !inputPin || !inner) {
        return E_POINTER;
    }
    *inner = nullptr;
    IUnknown *created = nullptr;
    // An aggregated object must be created through IID_IUnknown, which yields its own,
    // non-delegating IUnknown.
    HRESULT result = CoCreateInstance(CLSID_SeekingPassThru, outer, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                      reinterpret_cast<void **>(&created));
    if (FAILED(result)) {
        return result;
    }
    ISeekingPassThru *passThru = nullptr;
    result = created->QueryInterface(IID_ISeekingPassThru, reinterpret_cast<void **>(&passThru));
    if (SUCCEEDED(result)) {
        // Interfaces of an aggregated object count their references on the outer object.
        result = passThru->Init(FALSE, inputPin);
        passThru->Release();
    }
    if (FAILED(result)) {
        // Drops the only reference to the object itself, so after a failure *inner stays null.
        created->Release();
        return result;
    }
    *inner = created;
    return S_OK;
}

} // namespace DirectShowBase
