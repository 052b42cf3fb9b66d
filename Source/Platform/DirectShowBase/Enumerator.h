#pragma once

#include <windows.h>
#include <unknwn.h>

#include <new>

namespace DirectShowBase {

// What every enumerator over an owner's list shares: the COM object, a reference on the owner it
// lists from, its position, Reset and Clone, and the checks and counts around Next.
// TDerived fills the items in Fetch(count, items), returning how many it fetched from m_position
// on, and implements Skip.
template <class TDerived, class TInterface, const IID &InterfaceId, class TItem, class TOwner, class TPosition>
class TEnumerator : public TInterface {
public:
    TEnumerator(TOwner *owner, TPosition position) : m_owner(owner), m_position(position) { m_owner->AddRef(); }
    virtual ~TEnumerator() { m_owner->Release(); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void **result) override {
        if (!result) {
            return E_POINTER;
        }
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, InterfaceId)) {
            *result = static_cast<TInterface *>(this);
            AddRef();
            return S_OK;
        }
        *result = nullptr;
        return E_NOINTERFACE;
    }

    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_refCount)); }

    ULONG STDMETHODCALLTYPE Release() override {
        const LONG count = InterlockedDecrement(&m_refCount);
        if (count == 0) {
            delete this;
        }
        return static_cast<ULONG>(count);
    }

    HRESULT STDMETHODCALLTYPE Next(ULONG count, TItem *items, ULONG *fetched) override {
        if (!items || (count > 1 && !fetched)) {
            return E_POINTER;
        }
        const ULONG done = static_cast<TDerived *>(this)->Fetch(count, items);
        if (fetched) {
            *fetched = done;
        }
        return done == count ? S_OK : S_FALSE;
    }

    HRESULT STDMETHODCALLTYPE Reset() override {
        m_position = 0;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Clone(TInterface **clone) override {
        if (!clone) {
            return E_POINTER;
        }
        *clone = new (std::nothrow) TDerived(m_owner, m_position);
        if (!*clone) {
            return E_OUTOFMEMORY;
        }
        (*clone)->AddRef();
        return S_OK;
    }

protected:
    TOwner *m_owner;
    TPosition m_position;

private:
    volatile LONG m_refCount = 0;
};

} // namespace DirectShowBase
