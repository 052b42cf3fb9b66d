/*
 * Sorts skin objects into kinds by the interfaces they offer and builds the matching proxy inside
 * a block. The kind number links the steps: it selects the proxy's size and script type name from
 * one table, and later the class to construct. Construction asks the object for the interface
 * again instead of relying on the number, so a kind that does not suit the object yields null. A
 * proxy enters its block's list through its own constructor, so nothing here has to record it.
 */
#include "Wexel/SkinEngine/Script/ASProxyKind.h"

#include "Wexel/Core/Runtime/DynamicObject.h"
#include "Wexel/DataModel/Collection.h"
#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/SkinEngine/Script/ASCollectionProxy.h"
#include "Wexel/SkinEngine/Script/ASEventProviderProxy.h"
#include "Wexel/SkinEngine/Script/ASProxyBlock.h"
#include "Wexel/SkinEngine/Script/ASValueProxies.h"

#include <new>

namespace Wexel::AppEngineAngelScript {

namespace {

using namespace DataModel::Objects;

template <class I> bool Has(Runtime::IDynamicObject &object) {
    return Runtime::GetInterface<I>(object) != nullptr;
}

struct CKind {
    const char *typeName;
    std::size_t size;
};

// The rows are indexed by EProxyKind and must keep its order, or a kind would get another proxy's
// size and type name. A kind added at the end of the enum without a row here would have a null
// name and size 0.
const CKind kKinds[kProxyKindCount] = {
    {"Object", sizeof(CASProxyBase)},
    {"Param", sizeof(CASCaptureParamProxy)},
    {"ConstParam", sizeof(CASConstCaptureParamProxy)},
    {"String", sizeof(CASCaptureStringProxy)},
    {"ConstString", sizeof(CASConstCaptureStringProxy)},
    {"Curve", sizeof(CASCaptureCurveProxy)},
    {"ConstCurve", sizeof(CASConstCaptureCurveProxy)},
    {"Surface", sizeof(CASCaptureSurfaceProxy)},
    {"ConstSurface", sizeof(CASConstCaptureSurfaceProxy)},
    {"Action", sizeof(CASConstActionProxy)},
    {"Collection", sizeof(CASCollectionProxy)},
    {"Event", sizeof(CASEventProviderProxy)},
};

const CKind &KindOf(int kind) {
    // Kind 0 and numbers outside the table share the Object row: -1 and 12 both give it, while 11
    // gives Event.
    return kind > 0 && kind < kProxyKindCount ? kKinds[kind] : kKinds[kObjectProxy];
}

template <class Proxy, class I> Proxy *Construct(void *address, CASProxyBlock &block, Runtime::IDynamicObject &object) {
    // The interface is looked up before anything is constructed, so a failure leaves the storage
    // and the block's list of proxies untouched.
    I *found = Runtime::GetInterface<I>(object);
    return found ? new (address) Proxy(block, found) : nullptr;
}

} // namespace

int GetProxyKind(Runtime::IDynamicObject *object) {
    if (!object)
        return kObjectProxy;
    // The order decides for an object with several interfaces. One that offers both ICaptureParam
    // and IConstCaptureParam becomes kParamProxy; with the read-only test first, scripts would
    // lose its assignment operators.
    if (Has<ICaptureParam>(*object))
        return kParamProxy;
    if (Has<IConstCaptureParam>(*object))
        return kConstParamProxy;
    if (Has<ICaptureString>(*object))
        return kStringProxy;
    if (Has<IConstCaptureString>(*object))
        return kConstStringProxy;
    if (Has<ICaptureCurve>(*object))
        return kCurveProxy;
    if (Has<IConstCaptureCurve>(*object))
        return kConstCurveProxy;
    if (Has<ICaptureSurface>(*object))
        return kSurfaceProxy;
    if (Has<IConstCaptureSurface>(*object))
        return kConstSurfaceProxy;
    if (Has<IConstAction>(*object))
        return kActionProxy;
    if (Has<DataModel::IConstCollection>(*object))
        return kCollectionProxy;
    if (Has<Core::IEventProvider>(*object))
        return kEventProxy;
    return kObjectProxy;
}

std::size_t GetProxySize(int kind) {
    return KindOf(kind).size;
}

const char *GetProxyTypeName(int kind) {
    return KindOf(kind).typeName;
}

CASProxyBase *ConstructProxy(CASProxyBlock &block, std::size_t offset, Runtime::IDynamicObject *object, int kind,
                             const CCollectionProxySettings &collection) {
    // Done before the size check, so a missing object needs only the room of a CASProxyBase, and
    // the cases below can dereference the object.
    if (!object)
        kind = kObjectProxy;
    // The first test keeps the unsigned subtraction from wrapping. In a block of 64 bytes, offset
    // 40 leaves room for a proxy of up to 24 bytes; offset 80 is refused at once, where 64 - 80
    // would give a huge number.
    if (offset > block.GetSize() || GetProxySize(kind) > block.GetSize() - offset)
        return nullptr;
    void *address = block.AddressAt(offset);
    switch (kind) {
    case kParamProxy:
        return Construct<CASCaptureParamProxy, ICaptureParam>(address, block, *object);
    case kConstParamProxy:
        return Construct<CASConstCaptureParamProxy, IConstCaptureParam>(address, block, *object);
    case kStringProxy:
        return Construct<CASCaptureStringProxy, ICaptureString>(address, block, *object);
    case kConstStringProxy:
        return Construct<CASConstCaptureStringProxy, IConstCaptureString>(address, block, *object);
    case kCurveProxy:
        return Construct<CASCaptureCurveProxy, ICaptureCurve>(address, block, *object);
    case kConstCurveProxy:
        return Construct<CASConstCaptureCurveProxy, IConstCaptureCurve>(address, block, *object);
    case kSurfaceProxy:
        return Construct<CASCaptureSurfaceProxy, ICaptureSurface>(address, block, *object);
    case kConstSurfaceProxy:
        return Construct<CASConstCaptureSurfaceProxy, IConstCaptureSurface>(address, block, *object);
    case kActionProxy:
        return Construct<CASConstActionProxy, IConstAction>(address, block, *object);
    case kCollectionProxy:
        if (auto *found = Runtime::GetInterface<DataModel::IConstCollection>(*object))
            return new (address) CASCollectionProxy(block, found, collection.elementBlockSize, collection.beginChange,
                                                    collection.endChange);
        return nullptr;
    case kEventProxy:
        return Construct<CASEventProviderProxy, Core::IEventProvider>(address, block, *object);
    default:
        // Unknown kinds end here too, which agrees with KindOf: the size checked above was that of
        // a CASProxyBase.
        return new (address) CASProxyBase(block);
    }
}

} // namespace Wexel::AppEngineAngelScript
