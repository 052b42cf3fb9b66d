#pragma once

#include "Wexel/Core/Runtime/IdentifierMap.h"
#include "Wexel/Core/Runtime/ObjectFactory.h"

#include <string>

namespace Wexel::Runtime {

// The process-wide object-factory registry: maps a pair (class identifier, interface identifier)
// to the factory that creates that class as that interface. Factories are borrowed singletons.
//
// A creatable class registers itself beside its definition. Its interface carries
// `static constexpr const char *InterfaceID = "{...}";`, the class carries
// `static constexpr const char *ClassID = "{...}";` (or specialises TClassID / TInterfaceID when
// it cannot, as template instances and basic types), and the class's source file holds
//
//     template struct Wexel::Runtime::TStaticFactory<CFoo, IFoo>;
//
// That explicit instantiation defines TStaticFactory<CFoo, IFoo>::registered, whose initialiser
// registers TObjectFactory<CFoo, IFoo> while the library is loaded (see StaticFactory.h). A class
// registered under its own identifier uses TStaticFactory<CFoo>.
class CObjectsFactory final : public IObjectFactory {
public:
    static CObjectsFactory &GetInstance();

    // The key of a pair: the class identifier, a hyphen, the interface identifier.
    static std::string MakeKey(const char *classId, const char *interfaceId);

    // False when the pair is already registered (the first factory stays) or the key is empty.
    bool RegisterFactory(const char *classId, const char *interfaceId, IObjectFactory *factory);
    void UnregisterFactory(const char *classId, const char *interfaceId);
    bool IsRegistered(const char *classId, const char *interfaceId) const;

    // The registered factory's own creation, so it checks both identifiers again; null when the
    // pair is unknown.
    using IObjectFactory::CreateObject;
    void *CreateObject(const char *classId, const char *interfaceId) override;

private:
    CObjectsFactory() = default;

    TIdentifierMap<IObjectFactory *> factories;
};

bool RegisterStaticFactory(const char *classId, const char *interfaceId, IObjectFactory *factory);
void UnregisterStaticFactory(const char *classId, const char *interfaceId);
bool IsFactoryRegistered(const char *classId, const char *interfaceId);
void *CreateObjectByTypeName(const char *classId, const char *interfaceId);
void *CreateObject(const char *classId);

// Creates a registered class through interface I (identifier TInterfaceID<I>); null when unknown.
template <class I> I *CreateObjectAs(const char *classId) {
    return static_cast<I *>(CreateObjectByTypeName(classId, TInterfaceID<I>::Get()));
}

} // namespace Wexel::Runtime
