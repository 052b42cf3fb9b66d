#pragma once

#include <cstddef>

namespace Wexel::Core {
class ICommand;
}

namespace Wexel::Runtime {
class IDynamicObject;
}

namespace Wexel::AppEngineAngelScript {

class CASProxyBase;
class CASProxyBlock;

// The kind (EProxyKind) of a skin object: the first of its interfaces, writable before read-only,
// in the order param, string, curve, surface, action, collection, event; 0 for none or null.
int GetProxyKind(Runtime::IDynamicObject *object);
// The size of a kind's proxy, and its script type name ("Object" for 0 and numbers out of range).
std::size_t GetProxySize(int kind);
const char *GetProxyTypeName(int kind);

// What the proxy of a collection gets besides its object.
struct CCollectionProxySettings {
    std::size_t elementBlockSize = 0;
    Core::ICommand *beginChange = nullptr;
    Core::ICommand *endChange = nullptr;
};

// Constructs the proxy of the object's kind at the offset of the block (a plain object proxy
// without object); null, and nothing constructed, when the object does not give the kind's
// interface or the proxy would not fit in the block.
CASProxyBase *ConstructProxy(CASProxyBlock &block, std::size_t offset, Runtime::IDynamicObject *object, int kind,
                             const CCollectionProxySettings &collection);

} // namespace Wexel::AppEngineAngelScript
