#include "Wexel/SkinEngine/Script/ASRegistrationFilter.h"

#include <cstring>
#include <vector>

namespace Wexel::AngelScriptEngine {

namespace {

bool SameText(const char *a, const char *b) {
    return a && b && std::strcmp(a, b) == 0;
}

// The engine as an add-on's registration sees it: every call goes on to the engine, except the
// registrations of the functions left out, which succeed without a trace.
class CRegistrationFilter final : public asIScriptEngine {
public:
    CRegistrationFilter(asIScriptEngine &engine, std::initializer_list<CAddOnFunction> leftOut)
        : m_engine(engine), m_leftOut(leftOut) {}

    int RegisterGlobalFunction(const char *declaration, const asSFuncPtr &funcPointer, asDWORD callConv,
                               void *auxiliary) override {
        if (IsLeftOut(nullptr, declaration))
            return asSUCCESS;
        return m_engine.RegisterGlobalFunction(declaration, funcPointer, callConv, auxiliary);
    }
    int RegisterObjectMethod(const char *obj, const char *declaration, const asSFuncPtr &funcPointer, asDWORD callConv,
                             void *auxiliary, int compositeOffset, bool isCompositeIndirect) override {
        if (IsLeftOut(obj, declaration))
            return asSUCCESS;
        return m_engine.RegisterObjectMethod(obj, declaration, funcPointer, callConv, auxiliary, compositeOffset,
                                             isCompositeIndirect);
    }

    // Passed on unchanged: the interface is abstract throughout, so each of its calls is here.
    int AddRef() const override { return m_engine.AddRef(); }
    int Release() const override { return m_engine.Release(); }
    int ShutDownAndRelease() override { return m_engine.ShutDownAndRelease(); }
    int SetEngineProperty(asEEngineProp property, asPWORD value) override {
        return m_engine.SetEngineProperty(property, value);
    }
    asPWORD GetEngineProperty(asEEngineProp property) const override { return m_engine.GetEngineProperty(property); }
    int SetMessageCallback(const asSFuncPtr &callback, void *obj, asDWORD callConv) override {
        return m_engine.SetMessageCallback(callback, obj, callConv);
    }
    int ClearMessageCallback() override { return m_engine.ClearMessageCallback(); }
    int WriteMessage(const char *section, int row, int col, asEMsgType type, const char *message) override {
        return m_engine.WriteMessage(section, row, col, type, message);
    }
    int SetJITCompiler(asIJITCompiler *compiler) override { return m_engine.SetJITCompiler(compiler); }
    asIJITCompiler *GetJITCompiler() const override { return m_engine.GetJITCompiler(); }
    asUINT GetGlobalFunctionCount() const override { return m_engine.GetGlobalFunctionCount(); }
    asIScriptFunction *GetGlobalFunctionByIndex(asUINT index) const override {
        return m_engine.GetGlobalFunctionByIndex(index);
    }
    asIScriptFunction *GetGlobalFunctionByDecl(const char *declaration) const override {
        return m_engine.GetGlobalFunctionByDecl(declaration);
    }
    int RegisterGlobalProperty(const char *declaration, void *pointer) override {
        return m_engine.RegisterGlobalProperty(declaration, pointer);
    }
    asUINT GetGlobalPropertyCount() const override { return m_engine.GetGlobalPropertyCount(); }
    int GetGlobalPropertyByIndex(asUINT index, const char **name, const char **nameSpace, int *typeId, bool *isConst,
                                 const char **configGroup, void **pointer, asDWORD *accessMask) const override {
        return m_engine.GetGlobalPropertyByIndex(index, name, nameSpace, typeId, isConst, configGroup, pointer,
                                                 accessMask);
    }
    int GetGlobalPropertyIndexByName(const char *name) const override {
        return m_engine.GetGlobalPropertyIndexByName(name);
    }
    int GetGlobalPropertyIndexByDecl(const char *decl) const override {
        return m_engine.GetGlobalPropertyIndexByDecl(decl);
    }
    int RegisterObjectType(const char *obj, int byteSize, asDWORD flags) override {
        return m_engine.RegisterObjectType(obj, byteSize, flags);
    }
    int RegisterObjectProperty(const char *obj, const char *declaration, int byteOffset, int compositeOffset,
                               bool isCompositeIndirect) override {
        return m_engine.RegisterObjectProperty(obj, declaration, byteOffset, compositeOffset, isCompositeIndirect);
    }
    int RegisterObjectBehaviour(const char *obj, asEBehaviours behaviour, const char *declaration,
                                const asSFuncPtr &funcPointer, asDWORD callConv, void *auxiliary, int compositeOffset,
                                bool isCompositeIndirect) override {
        return m_engine.RegisterObjectBehaviour(obj, behaviour, declaration, funcPointer, callConv, auxiliary,
                                                compositeOffset, isCompositeIndirect);
    }
    int RegisterInterface(const char *name) override { return m_engine.RegisterInterface(name); }
    int RegisterInterfaceMethod(const char *intf, const char *declaration) override {
        return m_engine.RegisterInterfaceMethod(intf, declaration);
    }
    asUINT GetObjectTypeCount() const override { return m_engine.GetObjectTypeCount(); }
    asITypeInfo *GetObjectTypeByIndex(asUINT index) const override { return m_engine.GetObjectTypeByIndex(index); }
    int RegisterStringFactory(const char *datatype, asIStringFactory *factory) override {
        return m_engine.RegisterStringFactory(datatype, factory);
    }
    int GetStringFactoryReturnTypeId(asDWORD *flags) const override {
        return m_engine.GetStringFactoryReturnTypeId(flags);
    }
    int RegisterDefaultArrayType(const char *type) override { return m_engine.RegisterDefaultArrayType(type); }
    int GetDefaultArrayTypeId() const override { return m_engine.GetDefaultArrayTypeId(); }
    int RegisterEnum(const char *type) override { return m_engine.RegisterEnum(type); }
    int RegisterEnumValue(const char *type, const char *name, int value) override {
        return m_engine.RegisterEnumValue(type, name, value);
    }
    asUINT GetEnumCount() const override { return m_engine.GetEnumCount(); }
    asITypeInfo *GetEnumByIndex(asUINT index) const override { return m_engine.GetEnumByIndex(index); }
    int RegisterFuncdef(const char *decl) override { return m_engine.RegisterFuncdef(decl); }
    asUINT GetFuncdefCount() const override { return m_engine.GetFuncdefCount(); }
    asITypeInfo *GetFuncdefByIndex(asUINT index) const override { return m_engine.GetFuncdefByIndex(index); }
    int RegisterTypedef(const char *type, const char *decl) override { return m_engine.RegisterTypedef(type, decl); }
    asUINT GetTypedefCount() const override { return m_engine.GetTypedefCount(); }
    asITypeInfo *GetTypedefByIndex(asUINT index) const override { return m_engine.GetTypedefByIndex(index); }
    int BeginConfigGroup(const char *groupName) override { return m_engine.BeginConfigGroup(groupName); }
    int EndConfigGroup() override { return m_engine.EndConfigGroup(); }
    int RemoveConfigGroup(const char *groupName) override { return m_engine.RemoveConfigGroup(groupName); }
    asDWORD SetDefaultAccessMask(asDWORD defaultMask) override { return m_engine.SetDefaultAccessMask(defaultMask); }
    int SetDefaultNamespace(const char *nameSpace) override { return m_engine.SetDefaultNamespace(nameSpace); }
    const char *GetDefaultNamespace() const override { return m_engine.GetDefaultNamespace(); }
    asIScriptModule *GetModule(const char *module, asEGMFlags flag) override {
        return m_engine.GetModule(module, flag);
    }
    int DiscardModule(const char *module) override { return m_engine.DiscardModule(module); }
    asUINT GetModuleCount() const override { return m_engine.GetModuleCount(); }
    asIScriptModule *GetModuleByIndex(asUINT index) const override { return m_engine.GetModuleByIndex(index); }
    asIScriptFunction *GetFunctionById(int funcId) const override { return m_engine.GetFunctionById(funcId); }
    int GetTypeIdByDecl(const char *decl) const override { return m_engine.GetTypeIdByDecl(decl); }
    const char *GetTypeDeclaration(int typeId, bool includeNamespace) const override {
        return m_engine.GetTypeDeclaration(typeId, includeNamespace);
    }
    int GetSizeOfPrimitiveType(int typeId) const override { return m_engine.GetSizeOfPrimitiveType(typeId); }
    asITypeInfo *GetTypeInfoById(int typeId) const override { return m_engine.GetTypeInfoById(typeId); }
    asITypeInfo *GetTypeInfoByName(const char *name) const override { return m_engine.GetTypeInfoByName(name); }
    asITypeInfo *GetTypeInfoByDecl(const char *decl) const override { return m_engine.GetTypeInfoByDecl(decl); }
    asIScriptContext *CreateContext() override { return m_engine.CreateContext(); }
    void *CreateScriptObject(const asITypeInfo *type) override { return m_engine.CreateScriptObject(type); }
    void *CreateScriptObjectCopy(void *obj, const asITypeInfo *type) override {
        return m_engine.CreateScriptObjectCopy(obj, type);
    }
    void *CreateUninitializedScriptObject(const asITypeInfo *type) override {
        return m_engine.CreateUninitializedScriptObject(type);
    }
    asIScriptFunction *CreateDelegate(asIScriptFunction *func, void *obj) override {
        return m_engine.CreateDelegate(func, obj);
    }
    int AssignScriptObject(void *dstObj, void *srcObj, const asITypeInfo *type) override {
        return m_engine.AssignScriptObject(dstObj, srcObj, type);
    }
    void ReleaseScriptObject(void *obj, const asITypeInfo *type) override { m_engine.ReleaseScriptObject(obj, type); }
    void AddRefScriptObject(void *obj, const asITypeInfo *type) override { m_engine.AddRefScriptObject(obj, type); }
    int RefCastObject(void *obj, asITypeInfo *fromType, asITypeInfo *toType, void **newPtr,
                      bool useOnlyImplicitCast) override {
        return m_engine.RefCastObject(obj, fromType, toType, newPtr, useOnlyImplicitCast);
    }
    asILockableSharedBool *GetWeakRefFlagOfScriptObject(void *obj, const asITypeInfo *type) const override {
        return m_engine.GetWeakRefFlagOfScriptObject(obj, type);
    }
    asIScriptContext *RequestContext() override { return m_engine.RequestContext(); }
    void ReturnContext(asIScriptContext *ctx) override { m_engine.ReturnContext(ctx); }
    int SetContextCallbacks(asREQUESTCONTEXTFUNC_t requestCtx, asRETURNCONTEXTFUNC_t returnCtx, void *param) override {
        return m_engine.SetContextCallbacks(requestCtx, returnCtx, param);
    }
    asETokenClass ParseToken(const char *string, size_t stringLength, asUINT *tokenLength) const override {
        return m_engine.ParseToken(string, stringLength, tokenLength);
    }
    int GarbageCollect(asDWORD flags, asUINT numIterations) override {
        return m_engine.GarbageCollect(flags, numIterations);
    }
    void GetGCStatistics(asUINT *currentSize, asUINT *totalDestroyed, asUINT *totalDetected, asUINT *newObjects,
                         asUINT *totalNewDestroyed) const override {
        m_engine.GetGCStatistics(currentSize, totalDestroyed, totalDetected, newObjects, totalNewDestroyed);
    }
    int NotifyGarbageCollectorOfNewObject(void *obj, asITypeInfo *type) override {
        return m_engine.NotifyGarbageCollectorOfNewObject(obj, type);
    }
    int GetObjectInGC(asUINT idx, asUINT *seqNbr, void **obj, asITypeInfo **type) override {
        return m_engine.GetObjectInGC(idx, seqNbr, obj, type);
    }
    void GCEnumCallback(void *reference) override { m_engine.GCEnumCallback(reference); }
    void ForwardGCEnumReferences(void *ref, asITypeInfo *type) override { m_engine.ForwardGCEnumReferences(ref, type); }
    void ForwardGCReleaseReferences(void *ref, asITypeInfo *type) override {
        m_engine.ForwardGCReleaseReferences(ref, type);
    }
    void SetCircularRefDetectedCallback(asCIRCULARREFFUNC_t callback, void *param) override {
        m_engine.SetCircularRefDetectedCallback(callback, param);
    }
    void *SetUserData(void *data, asPWORD type) override { return m_engine.SetUserData(data, type); }
    void *GetUserData(asPWORD type) const override { return m_engine.GetUserData(type); }
    void SetEngineUserDataCleanupCallback(asCLEANENGINEFUNC_t callback, asPWORD type) override {
        m_engine.SetEngineUserDataCleanupCallback(callback, type);
    }
    void SetModuleUserDataCleanupCallback(asCLEANMODULEFUNC_t callback, asPWORD type) override {
        m_engine.SetModuleUserDataCleanupCallback(callback, type);
    }
    void SetContextUserDataCleanupCallback(asCLEANCONTEXTFUNC_t callback, asPWORD type) override {
        m_engine.SetContextUserDataCleanupCallback(callback, type);
    }
    void SetFunctionUserDataCleanupCallback(asCLEANFUNCTIONFUNC_t callback, asPWORD type) override {
        m_engine.SetFunctionUserDataCleanupCallback(callback, type);
    }
    void SetTypeInfoUserDataCleanupCallback(asCLEANTYPEINFOFUNC_t callback, asPWORD type) override {
        m_engine.SetTypeInfoUserDataCleanupCallback(callback, type);
    }
    void SetScriptObjectUserDataCleanupCallback(asCLEANSCRIPTOBJECTFUNC_t callback, asPWORD type) override {
        m_engine.SetScriptObjectUserDataCleanupCallback(callback, type);
    }
    int SetTranslateAppExceptionCallback(asSFuncPtr callback, void *param, int callConv) override {
        return m_engine.SetTranslateAppExceptionCallback(callback, param, callConv);
    }

private:
    bool IsLeftOut(const char *objectType, const char *declaration) const {
        for (const CAddOnFunction &function : m_leftOut)
            if (SameText(declaration, function.declaration) &&
                (objectType ? SameText(objectType, function.objectType) : !function.objectType))
                return true;
        return false;
    }

    asIScriptEngine &m_engine;
    std::vector<CAddOnFunction> m_leftOut;
};

} // namespace

void RegisterLeavingOut(asIScriptEngine &engine, std::initializer_list<CAddOnFunction> functions,
                        void (*registration)(asIScriptEngine *)) {
    CRegistrationFilter filter(engine, functions);
    registration(&filter);
}

} // namespace Wexel::AngelScriptEngine
