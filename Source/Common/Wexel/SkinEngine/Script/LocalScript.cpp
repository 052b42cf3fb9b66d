/*
 * Compiles a piece of script text by wrapping it in a function, and moves the result of a run into
 * the caller's memory. WrapExpression prepares text whose value is wanted, CompileLocalScript
 * builds the function, and CopyReturnValue is for use once the context has finished.
 */
#include "Wexel/SkinEngine/Script/LocalScript.h"

#include <cstring>

namespace Wexel::AngelScriptEngine {

namespace {

constexpr const char *kLocalScriptName = "_LocalScript_";

// Holds a reference on an object type while a function returning it is compiled.
class CTypeReference {
public:
    CTypeReference(asIScriptEngine &engine, int typeId)
        : m_type(typeId & asTYPEID_MASK_OBJECT ? engine.GetTypeInfoById(typeId) : nullptr) {
        if (m_type)
            m_type->AddRef();
    }
    CTypeReference(const CTypeReference &) = delete;
    CTypeReference &operator=(const CTypeReference &) = delete;
    ~CTypeReference() {
        if (m_type)
            m_type->Release();
    }

private:
    asITypeInfo *m_type;
};

} // namespace

asIScriptFunction *CompileLocalScript(asIScriptEngine &engine, const char *text, int returnTypeId,
                                      asIScriptModule *module, const char *sectionName, int line) {
    const char *returnType = returnTypeId ? engine.GetTypeDeclaration(returnTypeId, true) : "void";
    if (!returnType)
        return nullptr;
    // The line break before ";}" ends a trailing // comment in the text, which would otherwise
    // swallow the brace; the ';' completes a last statement that lacks one.
    const std::string function =
        std::string(returnType) + " " + kLocalScriptName + "() {\n" + (text ? text : "") + "\n;}";
    // Must come before GetModule, which may free types that nothing else holds.
    CTypeReference type(engine, returnTypeId);
    if (!module)
        module = engine.GetModule(kLocalScriptName, asGM_ALWAYS_CREATE);
    if (!module)
        return nullptr;
    asIScriptFunction *compiled = nullptr;
    const char *section = sectionName && *sectionName ? sectionName : kLocalScriptName;
    if (module->CompileFunction(section, function.c_str(), line - 1, 0, &compiled) < 0) {
        if (compiled)
            compiled->Release();
        return nullptr;
    }
    return compiled;
}

std::string WrapExpression(const std::string &text) {
    if (text.find("return") != std::string::npos)
        return text;
    std::string expression = text;
    if (!expression.empty() && expression.back() == ';')
        expression.pop_back();
    return "return any(" + expression + ");";
}

bool CopyReturnValue(asIScriptContext &context, void *result, int typeId) {
    if (!result || !typeId)
        return false;
    asIScriptEngine *engine = context.GetEngine();
    // Tested before the object mask, because a handle's type id carries object bits too and would
    // otherwise be assigned by value.
    if (typeId & asTYPEID_OBJHANDLE) {
        void *object = context.GetReturnObject();
        *static_cast<void **>(result) = object;
        if (object)
            engine->AddRefScriptObject(object, engine->GetTypeInfoById(typeId));
        return true;
    }
    // Assignment needs result to point at an already constructed object of this type.
    if (typeId & asTYPEID_MASK_OBJECT)
        return engine->AssignScriptObject(result, context.GetReturnObject(), engine->GetTypeInfoById(typeId)) >= 0;
    void *value = context.GetAddressOfReturnValue();
    const int size = engine->GetSizeOfPrimitiveType(typeId);
    if (!value || size <= 0)
        return false;
    std::memcpy(result, value, static_cast<std::size_t>(size));
    return true;
}

} // namespace Wexel::AngelScriptEngine
