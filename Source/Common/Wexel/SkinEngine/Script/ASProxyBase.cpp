/*
 * Ties each script proxy to its block, whose reference count stands in for one of the proxy's own,
 * and turns access to a vanished object into a script exception.
 */
#include "Wexel/SkinEngine/Script/ASProxyBase.h"

#include "Wexel/SkinEngine/Script/ASProxyBlock.h"
#include "Wexel/SkinEngine/Script/ScriptLibrary.h"

namespace Wexel::AppEngineAngelScript {

CASProxyBase::CASProxyBase(CASProxyBlock &block) : m_block(&block) {
    block.AddProxy(*this);
}

void CASProxyBase::AddRef() {
    m_block->AddRef();
}

void CASProxyBase::Release() {
    m_block->Release();
}

void RaiseScriptException(const char *text) {
    if (asIScriptContext *context = asGetActiveContext())
        context->SetException(text, false);
}

bool IsAlive(const void *object) {
    if (!object)
        RaiseScriptException("Dead object access");
    // The exception does not unwind the C++ code, so callers must still test this result.
    return object != nullptr;
}

} // namespace Wexel::AppEngineAngelScript
