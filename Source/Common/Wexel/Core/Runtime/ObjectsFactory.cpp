/*
 * Keeps one process-wide table from a pair of identifiers to the factory that builds that class as
 * that interface. Registration joins the pair into a text key and stores a borrowed pointer;
 * creation looks the same key up and passes both identifiers on to the factory found. The free
 * functions forward to the single instance.
 */
#include "Wexel/Core/Runtime/ObjectsFactory.h"

namespace Wexel::Runtime {

// Built on the first call, so static initialisers in other source files can register whatever
// order they run in.
CObjectsFactory &CObjectsFactory::GetInstance() {
    static CObjectsFactory instance;
    return instance;
}

std::string CObjectsFactory::MakeKey(const char *classId, const char *interfaceId) {
    std::string key = classId ? classId : "";
    key += '-';
    key += interfaceId ? interfaceId : "";
    return key;
}

bool CObjectsFactory::RegisterFactory(const char *classId, const char *interfaceId, IObjectFactory *factory) {
    if (!classId || !*classId || !interfaceId || !*interfaceId || !factory)
        return false;
    // Insert copies the key, so the temporary string may end with this statement.
    return factories.Insert(MakeKey(classId, interfaceId).c_str(), factory);
}

void CObjectsFactory::UnregisterFactory(const char *classId, const char *interfaceId) {
    auto it = factories.Lookup(MakeKey(classId, interfaceId).c_str());
    if (it != factories.end())
        factories.Erase(it);
}

bool CObjectsFactory::IsRegistered(const char *classId, const char *interfaceId) const {
    return factories.Find(MakeKey(classId, interfaceId).c_str()) != nullptr;
}

void *CObjectsFactory::CreateObject(const char *classId, const char *interfaceId) {
    // Null here means an unknown pair, since RegisterFactory refuses null factories.
    IObjectFactory *const *factory = factories.Find(MakeKey(classId, interfaceId).c_str());
    return factory ? (*factory)->CreateObject(classId, interfaceId) : nullptr;
}

bool RegisterStaticFactory(const char *classId, const char *interfaceId, IObjectFactory *factory) {
    return CObjectsFactory::GetInstance().RegisterFactory(classId, interfaceId, factory);
}

void UnregisterStaticFactory(const char *classId, const char *interfaceId) {
    CObjectsFactory::GetInstance().UnregisterFactory(classId, interfaceId);
}

bool IsFactoryRegistered(const char *classId, const char *interfaceId) {
    return CObjectsFactory::GetInstance().IsRegistered(classId, interfaceId);
}

void *CreateObjectByTypeName(const char *classId, const char *interfaceId) {
    return CObjectsFactory::GetInstance().CreateObject(classId, interfaceId);
}

void *CreateObject(const char *classId) {
    return CObjectsFactory::GetInstance().CreateObject(classId);
}

} // namespace Wexel::Runtime
