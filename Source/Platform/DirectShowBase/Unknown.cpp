/*
 * Keeps two module-wide interlocked counters, one of live objects and one of server locks, and
 * gives CUnknown its own reference count. That count starts at zero, so whoever creates the object
 * adds a reference before the first release; the release that brings it back to zero deletes the
 * object.
 */
#include "Platform/DirectShowBase/Unknown.h"

namespace DirectShowBase {

namespace {
volatile LONG s_objectCount = 0;
volatile LONG s_serverLocks = 0;
} // namespace

CBaseObject::CBaseObject(const wchar_t *name) : m_name(name) {
    InterlockedIncrement(&s_objectCount);
}

CBaseObject::~CBaseObject() {
    InterlockedDecrement(&s_objectCount);
}

LONG CBaseObject::GetObjectCount() {
    // Swapping 0 for 0 leaves the counter unchanged and returns its value, which makes an
    // interlocked read.
    return InterlockedCompareExchange(&s_objectCount, 0, 0);
}

void CBaseObject::LockServer(bool lock) {
    if (lock) {
        InterlockedIncrement(&s_serverLocks);
    } else {
        InterlockedDecrement(&s_serverLocks);
    }
}

LONG CBaseObject::GetServerLockCount() {
    return InterlockedCompareExchange(&s_serverLocks, 0, 0);
}

CUnknown::CUnknown(const wchar_t *name, IUnknown *outer)
    : CBaseObject(name), m_owner(outer ? outer : GetNonDelegatingUnknown()) {}

HRESULT CUnknown::NonDelegatingQueryInterface(REFIID id, void **result) {
    if (!result) {
        return E_POINTER;
    }
    if (IsEqualIID(id, IID_IUnknown)) {
        // Hands out the object's own IUnknown, not the owner's; through the owner, an outer object
        // would end up counting itself.
        return GetInterface(GetNonDelegatingUnknown(), result);
    }
    *result = nullptr;
    return E_NOINTERFACE;
}

ULONG CUnknown::NonDelegatingAddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&m_refCount));
}

ULONG CUnknown::NonDelegatingRelease() {
    const LONG count = InterlockedDecrement(&m_refCount);
    if (count == 0) {
        // Guards against a second deletion when the teardown takes and drops references itself.
        m_refCount = 1;
        delete this;
        return 0;
    }
    return static_cast<ULONG>(count);
}

HRESULT GetInterface(IUnknown *unknown, void **result) {
    if (!result) {
        return E_POINTER;
    }
    *result = unknown;
    unknown->AddRef();
    return S_OK;
}

} // namespace DirectShowBase
