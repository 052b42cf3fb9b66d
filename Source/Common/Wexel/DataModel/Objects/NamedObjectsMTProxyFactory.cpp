/*
 * Answers a request for a named capture object by looking it up in the source factory and wrapping
 * it in a new thread proxy. A table holds one row for each kind and access, pairing two interface
 * identifiers with a function that makes the proxy. GetNamedObject finds the row matching the
 * requested identifier, fetches the source object through the row's object interface and lets the
 * row build the proxy. Objects travel as void pointers, so each cast must name exactly the
 * interface that the identifier stands for.
 */
#include "Wexel/DataModel/Objects/NamedObjectsMTProxyFactory.h"

#include "Wexel/Core/Containers/StringUtilities.h"
#include "Wexel/DataModel/Objects/CaptureObjectMTProxies.h"

namespace Wexel::DataModel::Objects {

namespace {

// One kind and access: the interface the proxy is made from and stands for, the proxy's own
// interface, and the making of the proxy.
struct SProxyKind {
    const char *objectId;
    const char *proxyId;
    // The source must point to the interface named by objectId. asProxy chooses which of the two
    // interfaces the returned pointer has.
    void *(*make)(void *source, bool asProxy, System::IThreadInvoker *target, System::IThreadInvoker *sourceInvoker);
};

template <class Proxy, class ISource, class IObject, class IProxy>
void *MakeMTProxy(void *source, bool asProxy, System::IThreadInvoker *target, System::IThreadInvoker *sourceInvoker) {
    // A void pointer carries no type, so it is cast back to the same interface it was requested
    // as.
    auto *proxy = new Proxy(static_cast<ISource *>(source), target, sourceInvoker);
    // The conversion to the requested interface happens before the type is lost: the two base
    // interfaces may lie at different addresses within the proxy, and the caller casts the void
    // pointer straight back.
    if (asProxy)
        return static_cast<IProxy *>(proxy);
    return static_cast<IObject *>(proxy);
}

template <class Proxy, class IObject, class IProxy> SProxyKind ProxyKind() {
    // The object interface serves twice, as the type of the source and as the type the proxy
    // presents.
    return {Runtime::TTypeInfo<IObject>::GetInstance()->GetTypeID(),
            Runtime::TTypeInfo<IProxy>::GetInstance()->GetTypeID(), &MakeMTProxy<Proxy, IObject, IObject, IProxy>};
}

// Tried in this order; writable before read-only of each kind.
const SProxyKind *ProxyKinds(int &count) {
    // Built on the first call and kept for the life of the program, so the returned pointer stays
    // valid.
    static const SProxyKind kinds[] = {
        ProxyKind<CCaptureParamMTProxy, ICaptureParam, ICaptureParamProxy>(),
        ProxyKind<CConstCaptureParamMTProxy, IConstCaptureParam, IConstCaptureParamProxy>(),
        ProxyKind<CCaptureStringMTProxy, ICaptureString, ICaptureStringProxy>(),
        ProxyKind<CConstCaptureStringMTProxy, IConstCaptureString, IConstCaptureStringProxy>(),
        ProxyKind<CCaptureCurveMTProxy, ICaptureCurve, ICaptureCurveProxy>(),
        ProxyKind<CConstCaptureCurveMTProxy, IConstCaptureCurve, IConstCaptureCurveProxy>(),
        ProxyKind<CCaptureSurfaceMTProxy, ICaptureSurface, ICaptureSurfaceProxy>(),
        ProxyKind<CConstCaptureSurfaceMTProxy, IConstCaptureSurface, IConstCaptureSurfaceProxy>(),
        ProxyKind<CCaptureCustomPropertyMTProxy, ICaptureCustomProperty, ICaptureCustomPropertyProxy>(),
        ProxyKind<CConstCaptureCustomPropertyMTProxy, IConstCaptureCustomProperty, IConstCaptureCustomPropertyProxy>(),
    };
    count = static_cast<int>(sizeof kinds / sizeof kinds[0]);
    return kinds;
}

} // namespace

void *CNamedObjectsMTProxyFactory::GetNamedObject(const char *name, const char *interfaceId,
                                                  System::IThreadInvoker *userInvoker) {
    int count = 0;
    const SProxyKind *kinds = ProxyKinds(count);
    for (int i = 0; i < count; ++i) {
        const SProxyKind &kind = kinds[i];
        // A request for the ICaptureParamProxy identifier matches the first row with asProxy set;
        // the source is then asked for ICaptureParam, and the proxy comes back as
        // ICaptureParamProxy.
        const bool asObject = CoreUtilities::StrEqual(interfaceId, kind.objectId);
        const bool asProxy = CoreUtilities::StrEqual(interfaceId, kind.proxyId);
        if (!asObject && !asProxy)
            continue;
        // The source object has no proxy interface: it is asked for the interface the proxy is
        // made from.
        void *source = m_source->GetNamedObject(name, kind.objectId, userInvoker);
        if (source)
            return kind.make(source, asProxy, userInvoker, m_sourceInvoker);
    }
    return nullptr;
}

} // namespace Wexel::DataModel::Objects
