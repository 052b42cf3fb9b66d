#pragma once

#include <windows.h>
#include <unknwn.h>

namespace DirectShowBase {

// The IUnknown of an object as its own: reached by the outer object when the object is
// aggregated, and standing for the object's IUnknown otherwise.
struct INonDelegatingUnknown {
    virtual HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID id, void **result) = 0;
    virtual ULONG STDMETHODCALLTYPE NonDelegatingAddRef() = 0;
    virtual ULONG STDMETHODCALLTYPE NonDelegatingRelease() = 0;
};

// Counts the module's live objects and server locks, which keep the module loaded.
class CBaseObject {
public:
    explicit CBaseObject(const wchar_t *name);
    CBaseObject(const CBaseObject &) = delete;
    CBaseObject &operator=(const CBaseObject &) = delete;
    virtual ~CBaseObject();

    const wchar_t *GetObjectName() const { return m_name; }

    static LONG GetObjectCount();
    static void LockServer(bool lock);
    static LONG GetServerLockCount();

private:
    const wchar_t *m_name;
};

// A COM object that may be aggregated: its reference count, its own IUnknown, and the outer
// (controlling) IUnknown that every interface of the object forwards to. The object deletes
// itself when its count falls to zero.
class CUnknown : public INonDelegatingUnknown, public CBaseObject {
public:
    CUnknown(const wchar_t *name, IUnknown *outer);

    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID id, void **result) override;
    ULONG STDMETHODCALLTYPE NonDelegatingAddRef() override;
    ULONG STDMETHODCALLTYPE NonDelegatingRelease() override;

    // The controlling IUnknown: the outer object, or this object's own IUnknown.
    IUnknown *GetOwner() const { return m_owner; }
    // This object's own IUnknown (its INonDelegatingUnknown, which has IUnknown's table).
    IUnknown *GetNonDelegatingUnknown() {
        return reinterpret_cast<IUnknown *>(static_cast<INonDelegatingUnknown *>(this));
    }

protected:
    volatile LONG m_refCount = 0;

private:
    IUnknown *m_owner;
};

// Hands out an interface pointer with a reference added.
HRESULT GetInterface(IUnknown *unknown, void **result);

} // namespace DirectShowBase

// The IUnknown operations of every interface of a CUnknown, forwarded to the controlling object.
#define DIRECTSHOWBASE_FORWARD_IUNKNOWN                                                                                \
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void **result) override {                                      \
        return GetOwner()->QueryInterface(id, result);                                                                 \
    }                                                                                                                  \
    ULONG STDMETHODCALLTYPE AddRef() override {                                                                        \
        return GetOwner()->AddRef();                                                                                   \
    }                                                                                                                  \
    ULONG STDMETHODCALLTYPE Release() override {                                                                       \
        return GetOwner()->Release();                                                                                  \
    }
