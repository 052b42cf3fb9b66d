#pragma once

#include "Wexel/SkinEngine/Script/ScriptLibrary.h"

#include <string>

namespace Wexel::AppEngineAngelScript {

// The script types of the proxies, in the namespace "Wx". Without a type name each registers its
// base type ("Object", "Param", ...); with one, a composite type of that name that has every
// operation of its kind and converts implicitly to every base type of its kind ("Object@" too).
// False only without an engine: single refusals (a name taken, say) are ignored.
bool RegisterObjectScriptType(asIScriptEngine *engine, const char *typeName = nullptr);
bool RegisterConstParamScriptType(asIScriptEngine *engine, const char *typeName = nullptr);
bool RegisterParamScriptType(asIScriptEngine *engine, const char *typeName = nullptr);
bool RegisterConstStringScriptType(asIScriptEngine *engine, const char *typeName = nullptr);
bool RegisterStringScriptType(asIScriptEngine *engine, const char *typeName = nullptr);
bool RegisterConstCurveScriptType(asIScriptEngine *engine, const char *typeName = nullptr);
bool RegisterCurveScriptType(asIScriptEngine *engine, const char *typeName = nullptr);
bool RegisterConstSurfaceScriptType(asIScriptEngine *engine, const char *typeName = nullptr);
bool RegisterSurfaceScriptType(asIScriptEngine *engine, const char *typeName = nullptr);
bool RegisterActionScriptType(asIScriptEngine *engine, const char *typeName = nullptr);
// A collection's type indexes its items as the element type (none registered when it is empty).
bool RegisterCollectionScriptType(asIScriptEngine *engine, const char *typeName, const char *elementTypeName);
// An event's type takes "Wx::CallbackFunc" functions and delegates with += and -=.
bool RegisterEventScriptType(asIScriptEngine *engine, const char *typeName = nullptr);

// The registration of a kind (EProxyKind) under a type name; a collection's gets its element's.
bool RegisterKindScriptType(asIScriptEngine *engine, int kind, const char *typeName, const char *elementTypeName);

// Makes "Wx" the engine's default namespace for its lifetime.
class CWxNamespaceScope {
public:
    explicit CWxNamespaceScope(asIScriptEngine &engine);
    CWxNamespaceScope(const CWxNamespaceScope &) = delete;
    CWxNamespaceScope &operator=(const CWxNamespaceScope &) = delete;
    ~CWxNamespaceScope();

private:
    asIScriptEngine &m_engine;
    std::string m_previous;
};

} // namespace Wexel::AppEngineAngelScript
