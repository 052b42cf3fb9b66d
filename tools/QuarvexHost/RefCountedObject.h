#pragma once
// The IUnknown part of a host-side COM object that implements one interface: it answers for
// IUnknown and that interface, counts its references and deletes itself when the last one is
// released. Made with new, with one reference held by its maker.

#include <windows.h>
#include <unknwn.h>

namespace QuarvexHost {

template <class TInterface> class TRefCountedObject : public TInterface {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void **result) override {
        if (!result)
            return E_POINTER;
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, __uuidof(TInterface))) {
            *result = static_cast<TInterface *>(this);
            AddRef();
            return S_OK;
        }
        *result = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_references)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&m_references);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

protected:
    virtual ~TRefCountedObject() = default;

private:
    LONG m_references = 1;
};

} // namespace QuarvexHost
