#include "Wexel/SkinEngine/Script/ASProxyTypes.h"

#include "Wexel/SkinEngine/Script/ASCollectionProxy.h"
#include "Wexel/SkinEngine/Script/ASEventProviderProxy.h"
#include "Wexel/SkinEngine/Script/ASValueProxies.h"

#include <string>

namespace Wexel::AppEngineAngelScript {

namespace {

CASProxyBase *ImplicitCast(CASProxyBase *proxy) {
    proxy->AddRef();
    return proxy;
}

void RegisterCast(asIScriptEngine &engine, const char *typeName, const char *baseName) {
    engine.RegisterObjectMethod(typeName, (std::string(baseName) + "@ opImplCast()").c_str(), asFUNCTION(ImplicitCast),
                                asCALL_CDECL_OBJLAST);
}

void Method(asIScriptEngine &engine, const char *typeName, const char *declaration, const asSFuncPtr &function) {
    engine.RegisterObjectMethod(typeName, declaration, function, asCALL_THISCALL);
}

// Each part registers its kind's operations on the type; a part of a derived kind runs its base's
// part with the same name first. The casts come only with a name given to the outermost call.
void ObjectPart(asIScriptEngine &engine, const char *typeName, bool named) {
    engine.RegisterObjectType(typeName, 0, asOBJ_REF);
    engine.RegisterObjectBehaviour(typeName, asBEHAVE_ADDREF, "void f()", asMETHOD(CASProxyBase, AddRef),
                                   asCALL_THISCALL);
    engine.RegisterObjectBehaviour(typeName, asBEHAVE_RELEASE, "void f()", asMETHOD(CASProxyBase, Release),
                                   asCALL_THISCALL);
    if (named)
        RegisterCast(engine, typeName, "Object");
}

void ConstParamPart(asIScriptEngine &engine, const char *typeName, bool named) {
    using P = CASConstCaptureParamProxy;
    ObjectPart(engine, typeName, true);
    Method(engine, typeName, "double opImplConv() const", asMETHOD(P, GetValue));
    Method(engine, typeName, "double opAdd(double) const", asMETHOD(P, Add));
    Method(engine, typeName, "double opSub(double) const", asMETHOD(P, Subtract));
    Method(engine, typeName, "double opMul(double) const", asMETHOD(P, Multiply));
    Method(engine, typeName, "double opDiv(double) const", asMETHOD(P, Divide));
    if (named)
        RegisterCast(engine, typeName, "ConstParam");
}

void ParamPart(asIScriptEngine &engine, const char *typeName, bool named) {
    using P = CASCaptureParamProxy;
    ConstParamPart(engine, typeName, true);
    Method(engine, typeName, "Param &opAssign(double)", asMETHOD(P, Assign));
    Method(engine, typeName, "Param &opAssign(bool)", asMETHOD(P, AssignBool));
    Method(engine, typeName, "Param &opPostInc()", asMETHOD(P, PostIncrement));
    Method(engine, typeName, "Param &opPostDec()", asMETHOD(P, PostDecrement));
    Method(engine, typeName, "Param &opAddAssign(double)", asMETHOD(P, AddAssign));
    Method(engine, typeName, "Param &opSubAssign(double)", asMETHOD(P, SubtractAssign));
    Method(engine, typeName, "Param &opMulAssign(double)", asMETHOD(P, MultiplyAssign));
    Method(engine, typeName, "Param &opDivAssign(double)", asMETHOD(P, DivideAssign));
    if (named)
        RegisterCast(engine, typeName, "Param");
}

void ConstStringPart(asIScriptEngine &engine, const char *typeName, bool named) {
    using P = CASConstCaptureStringProxy;
    ObjectPart(engine, typeName, true);
    Method(engine, typeName, "string opImplConv() const", asMETHOD(P, GetText));
    Method(engine, typeName, "string opAdd(const ConstString &in) const", asMETHOD(P, Concatenate));
    Method(engine, typeName, "string opAdd(const string &in) const", asMETHOD(P, ConcatenateText));
    if (named)
        RegisterCast(engine, typeName, "ConstString");
}

void StringPart(asIScriptEngine &engine, const char *typeName, bool named) {
    using P = CASCaptureStringProxy;
    ConstStringPart(engine, typeName, true);
    Method(engine, typeName, "String &opAssign(const string&)", asMETHOD(P, AssignText));
    Method(engine, typeName, "String &opAssign(const ConstString&)", asMETHOD(P, Assign));
    Method(engine, typeName, "String &opAddAssign(const ConstString&)", asMETHOD(P, Append));
    Method(engine, typeName, "String &opAddAssign(const string&)", asMETHOD(P, AppendText));
    if (named)
        RegisterCast(engine, typeName, "String");
}

void ConstCurvePart(asIScriptEngine &engine, const char *typeName, bool named) {
    ObjectPart(engine, typeName, true);
    Method(engine, typeName, "double opCall(double)const", asMETHOD(CASConstCaptureCurveProxy, Compute));
    if (named)
        RegisterCast(engine, typeName, "ConstCurve");
}

void CurvePart(asIScriptEngine &engine, const char *typeName, bool named) {
    ConstCurvePart(engine, typeName, true);
    Method(engine, typeName, "Curve &opAssign(const Curve & )", asMETHOD(CASCaptureCurveProxy, Assign));
    Method(engine, typeName, "Curve &opAssign(const ConstCurve & )", asMETHOD(CASCaptureCurveProxy, Assign));
    if (named)
        RegisterCast(engine, typeName, "Curve");
}

void ConstSurfacePart(asIScriptEngine &engine, const char *typeName, bool named) {
    ObjectPart(engine, typeName, true);
    Method(engine, typeName, "double opCall(double,double)const", asMETHOD(CASConstCaptureSurfaceProxy, Compute));
    if (named)
        RegisterCast(engine, typeName, "ConstSurface");
}

void SurfacePart(asIScriptEngine &engine, const char *typeName, bool named) {
    ConstSurfacePart(engine, typeName, true);
    Method(engine, typeName, "Surface &opAssign(const Surface & )", asMETHOD(CASCaptureSurfaceProxy, Assign));
    Method(engine, typeName, "Surface &opAssign(const ConstSurface & )", asMETHOD(CASCaptureSurfaceProxy, Assign));
    if (named)
        RegisterCast(engine, typeName, "Surface");
}

void ActionPart(asIScriptEngine &engine, const char *typeName, bool named) {
    ObjectPart(engine, typeName, true);
    Method(engine, typeName, "void opCall()", asMETHOD(CASConstActionProxy, Call));
    if (named)
        RegisterCast(engine, typeName, "Action");
}

void EventPart(asIScriptEngine &engine, const char *typeName, bool named) {
    ObjectPart(engine, typeName, true);
    engine.RegisterFuncdef("void CallbackFunc()");
    Method(engine, typeName, "Event& opAddAssign(CallbackFunc@ cb)", asMETHOD(CASEventProviderProxy, Subscribe));
    Method(engine, typeName, "Event& opSubAssign(CallbackFunc@ cb)", asMETHOD(CASEventProviderProxy, Unsubscribe));
    if (named)
        RegisterCast(engine, typeName, "Event");
}

void CollectionPart(asIScriptEngine &engine, const char *typeName, const char *elementTypeName) {
    ObjectPart(engine, typeName, true);
    if (!elementTypeName || !*elementTypeName)
        return;
    Method(engine, typeName, (std::string(elementTypeName) + "& opIndex(uint)").c_str(),
           asMETHOD(CASCollectionProxy, GetElement));
    Method(engine, typeName, ("const " + std::string(elementTypeName) + "& opIndex(uint)const").c_str(),
           asMETHOD(CASCollectionProxy, GetElement));
}

using Part = void (*)(asIScriptEngine &, const char *, bool);

bool RegisterType(asIScriptEngine *engine, const char *typeName, const char *baseName, Part part) {
    if (!engine)
        return false;
    CWxNamespaceScope scope(*engine);
    part(*engine, typeName ? typeName : baseName, typeName != nullptr);
    return true;
}

} // namespace

CWxNamespaceScope::CWxNamespaceScope(asIScriptEngine &engine) : m_engine(engine) {
    // A copy: the engine's text changes with the next call.
    const char *previous = engine.GetDefaultNamespace();
    m_previous = previous ? previous : "";
    m_engine.SetDefaultNamespace("Wx");
}

CWxNamespaceScope::~CWxNamespaceScope() {
    m_engine.SetDefaultNamespace(m_previous.c_str());
}

bool RegisterObjectScriptType(asIScriptEngine *engine, const char *typeName) {
    return RegisterType(engine, typeName, "Object", ObjectPart);
}
bool RegisterConstParamScriptType(asIScriptEngine *engine, const char *typeName) {
    return RegisterType(engine, typeName, "ConstParam", ConstParamPart);
}
bool RegisterParamScriptType(asIScriptEngine *engine, const char *typeName) {
    return RegisterType(engine, typeName, "Param", ParamPart);
}
bool RegisterConstStringScriptType(asIScriptEngine *engine, const char *typeName) {
    return RegisterType(engine, typeName, "ConstString", ConstStringPart);
}
bool RegisterStringScriptType(asIScriptEngine *engine, const char *typeName) {
    return RegisterType(engine, typeName, "String", StringPart);
}
bool RegisterConstCurveScriptType(asIScriptEngine *engine, const char *typeName) {
    return RegisterType(engine, typeName, "ConstCurve", ConstCurvePart);
}
bool RegisterCurveScriptType(asIScriptEngine *engine, const char *typeName) {
    return RegisterType(engine, typeName, "Curve", CurvePart);
}
bool RegisterConstSurfaceScriptType(asIScriptEngine *engine, const char *typeName) {
    return RegisterType(engine, typeName, "ConstSurface", ConstSurfacePart);
}
bool RegisterSurfaceScriptType(asIScriptEngine *engine, const char *typeName) {
    return RegisterType(engine, typeName, "Surface", SurfacePart);
}
bool RegisterActionScriptType(asIScriptEngine *engine, const char *typeName) {
    return RegisterType(engine, typeName, "Action", ActionPart);
}
bool RegisterEventScriptType(asIScriptEngine *engine, const char *typeName) {
    return RegisterType(engine, typeName, "Event", EventPart);
}

bool RegisterCollectionScriptType(asIScriptEngine *engine, const char *typeName, const char *elementTypeName) {
    if (!engine)
        return false;
    CWxNamespaceScope scope(*engine);
    CollectionPart(*engine, typeName ? typeName : "Collection", elementTypeName);
    return true;
}

bool RegisterKindScriptType(asIScriptEngine *engine, int kind, const char *typeName, const char *elementTypeName) {
    switch (kind) {
    case kParamProxy:
        return RegisterParamScriptType(engine, typeName);
    case kConstParamProxy:
        return RegisterConstParamScriptType(engine, typeName);
    case kStringProxy:
        return RegisterStringScriptType(engine, typeName);
    case kConstStringProxy:
        return RegisterConstStringScriptType(engine, typeName);
    case kCurveProxy:
        return RegisterCurveScriptType(engine, typeName);
    case kConstCurveProxy:
        return RegisterConstCurveScriptType(engine, typeName);
    case kSurfaceProxy:
        return RegisterSurfaceScriptType(engine, typeName);
    case kConstSurfaceProxy:
        return RegisterConstSurfaceScriptType(engine, typeName);
    case kActionProxy:
        return RegisterActionScriptType(engine, typeName);
    case kCollectionProxy:
        return RegisterCollectionScriptType(engine, typeName, elementTypeName);
    case kEventProxy:
        return RegisterEventScriptType(engine, typeName);
    default:
        return RegisterObjectScriptType(engine, typeName);
    }
}

} // namespace Wexel::AppEngineAngelScript
