/*
 * Finds the template for a requested class and builds its objects through COM. GetClassObject
 * searches the table and returns a factory bound to one entry; CreateInstance then runs that
 * entry's routine and queries the new object for the wanted interface. The template is held by
 * pointer, so the table must outlive its factories.
 */
#include "Platform/DirectShowBase/ClassFactory.h"

#include <new>

namespace DirectShowBase {

CClassFactory::CClassFactory(const CFactoryTemplate *factoryTemplate)
    : CBaseObject(L"Class Factory"), m_template(factoryTemplate) {}

HRESULT CClassFactory::QueryInterface(REFIID id, void **result) {
    if (!result) {
        return E_POINTER;
    }
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IClassFactory)) {
        *result = static_cast<IClassFactory *>(this);
        AddRef();
        return S_OK;
    }
    *result = nullptr;
    return E_NOINTERFACE;
}

ULONG CClassFactory::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&m_refCount));
}

ULONG CClassFactory::Release() {
    const LONG count = InterlockedDecrement(&m_refCount);
    if (count == 0) {
        delete this;
    }
    return static_cast<ULONG>(count);
}

HRESULT CClassFactory::CreateInstance(IUnknown *outer, REFIID id, void **result) {
    if (!result) {
        return E_POINTER;
    }
    *result = nullptr;
    // An aggregated object is handed out only through its own IUnknown.
    if (outer && !IsEqualIID(id, IID_IUnknown)) {
        return E_NOINTERFACE;
    }
    HRESULT status = S_OK;
    CUnknown *object = m_template->createInstance(outer, &status);
    if (!object) {
        // A null object with no error reported is taken as a failed allocation.
        return FAILED(status) ? status : E_OUTOFMEMORY;
    }
    if (FAILED(status)) {
        // No reference has been taken yet, so the object is deleted directly.
        delete object;
        return status;
    }
    // Holds the object during the query. On success the query's own reference remains; on refusal
    // the release gives up the only one taken here. The non-delegating calls reach the object
    // itself even when an outer object is present.
    object->NonDelegatingAddRef();
    const HRESULT found = object->NonDelegatingQueryInterface(id, result);
    object->NonDelegatingRelease();
    return found;
}

HRESULT CClassFactory::LockServer(BOOL lock) {
    CBaseObject::LockServer(lock != FALSE);
    return S_OK;
}

HRESULT GetClassObject(const CFactoryTemplate *templates, int count, REFCLSID clsid, REFIID id, void **result) {
    if (!result) {
        return E_POINTER;
    }
    *result = nullptr;
    if (!IsEqualIID(id, IID_IUnknown) && !IsEqualIID(id, IID_IClassFactory)) {
        return E_NOINTERFACE;
    }
    for (int i = 0; i < count; ++i) {
        // An entry without a creation routine is passed over, and the search goes on.
        if (!templates[i].IsClassID(clsid) || !templates[i].createInstance) {
            continue;
        }
        auto *factory = new (std::nothrow) CClassFactory(&templates[i]);
        if (!factory) {
            return E_OUTOFMEMORY;
        }
        factory->AddRef();
        *result = static_cast<IClassFactory *>(factory);
        return S_OK;
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT CanUnloadNow() {
    return CBaseObject::GetObjectCount() == 0 && CBaseObject::GetServerLockCount() == 0 ? S_OK : S_FALSE;
}

} // namespace DirectShowBase
