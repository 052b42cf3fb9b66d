#pragma once

#include "Platform/DirectShowBase/FilterRegistration.h"
#include "Platform/DirectShowBase/Unknown.h"

namespace DirectShowBase {

// Creates one instance with the given outer object; writes a failure into *result when the
// construction fails (the class factory then deletes the object).
using CreateInstanceRoutine = CUnknown *(*)(IUnknown *outer, HRESULT *result);
// Called when the module loads (true) and unloads (false).
using InitRoutine = void (*)(BOOL loading, const CLSID *clsid);

// One COM class of the module: its name, identifier, creation routine and, for a filter, its
// registration record.
struct CFactoryTemplate {
    const WCHAR *name;
    const CLSID *clsid;
    CreateInstanceRoutine createInstance;
    InitRoutine init;
    const CFilterRegistration *filterSetup;

    bool IsClassID(REFCLSID id) const { return clsid && IsEqualCLSID(*clsid, id); }
};

// The class object of one template: creates its instances and locks the module in memory.
class CClassFactory : public IClassFactory, public CBaseObject {
public:
    explicit CClassFactory(const CFactoryTemplate *factoryTemplate);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void **result) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown *outer, REFIID id, void **result) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

private:
    volatile LONG m_refCount = 0;
    const CFactoryTemplate *m_template;
};

// The module exports over the module's templates: DllGetClassObject and DllCanUnloadNow.
HRESULT GetClassObject(const CFactoryTemplate *templates, int count, REFCLSID clsid, REFIID id, void **result);
HRESULT CanUnloadNow();

} // namespace DirectShowBase
