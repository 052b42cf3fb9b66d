/*
 * Describes the proxy classes to AngelScript as reference types with operators, conversions and
 * casts. A public registration function goes through RegisterType, which enters the "Wx" namespace
 * and settles the type's name, and then runs the part of its kind. Parts form chains from derived
 * to base: the innermost, ObjectPart, creates the type, and each outer part adds its methods to
 * that same type on the way back. Collections take a path of their own because they also need an
 * element type name. The declarations refer to other script types by name, so those types have to
 * be registered first.
 */
#include "Wexel/SkinEngine/Script/ASProxyTypes.h"

#include "Wexel/SkinEngine/Script/ASCollectionProxy.h"
#include "Wexel/SkinEngine/Script/ASEventProviderProxy.h"
#include "Wexel/SkinEngine/Script/ASValueProxies.h"

#include <initializer_list>
#include <string>

namespace Wexel::AppEngineAngelScript {

namespace {

// The engine releases the returned handle when it is done with it, so the cast adds the reference
// that it hands out. The pointer stays the same, because a type and its base types are views of
// one proxy.
CASProxyBase *ImplicitCast(CASProxyBase *proxy) {
    proxy->AddRef();
    return proxy;
}

void RegisterCast(asIScriptEngine &engine, const char *typeName, const char *baseName) {
    // For typeName "Gain" and baseName "Param" the declaration reads "Param@ opImplCast()". The
    // engine has to know the base type by then to parse it. The object-last convention passes the
    // proxy as ImplicitCast's only argument.
    engine.RegisterObjectMethod(typeName, (std::string(baseName) + "@ opImplCast()").c_str(), asFUNCTION(ImplicitCast),
                                asCALL_CDECL_OBJLAST);
}

// One operation of a kind: its declaration and the proxy's method.
struct SMethod {
    const char *declaration;
    asSFuncPtr function;
};

// Each part registers its kind's operations on the type; a part of a derived kind runs its base's
// part with the same name first. The casts come only with a name given to the outermost call.
void ObjectPart(asIScriptEngine &engine, const char *typeName, bool named) {
    // The type comes first, since the behaviours and methods are attached to it by name. It is a
    // reference type with size 0 and gets no factory here, so scripts work with handles to
    // existing proxies.
    engine.RegisterObjectType(typeName, 0, asOBJ_REF);
    engine.RegisterObjectBehaviour(typeName, asBEHAVE_ADDREF, "void f()", asMETHOD(CASProxyBase, AddRef),
                                   asCALL_THISCALL);
    engine.RegisterObjectBehaviour(typeName, asBEHAVE_RELEASE, "void f()", asMETHOD(CASProxyBase, Release),
                                   asCALL_THISCALL);
    // False only when the type being registered is "Object" itself, which needs no cast to itself.
    if (named)
        RegisterCast(engine, typeName, "Object");
}

using Part = void (*)(asIScriptEngine &, const char *, bool);

void KindPart(asIScriptEngine &engine, const char *typeName, bool named, Part basePart, const char *kindName,
              std::initializer_list<SMethod> methods) {
    // The base part gets true even when this call is unnamed, because the type then still differs
    // from its base kind. Plain "Param" runs ConstParamPart and ObjectPart as named and so gains
    // casts to Object and ConstParam, but none to Param. A composite "Gain" of the same kind gains
    // casts to Object, ConstParam and Param, in that order.
    basePart(engine, typeName, true);
    for (const SMethod &method : methods)
        engine.RegisterObjectMethod(typeName, method.declaration, method.function, asCALL_THISCALL);
    if (named)
        RegisterCast(engine, typeName, kindName);
}

void ConstParamPart(asIScriptEngine &engine, const char *typeName, bool named) {
    using P = CASConstCaptureParamProxy;
    // The implicit conversion lets a script use the param wherever a double is expected; the
    // operators take their right side as a double.
    KindPart(engine, typeName, named, ObjectPart, "ConstParam",
             {{"double opImplConv() const", asMETHOD(P, GetValue)},
              {"double opAdd(double) const", asMETHOD(P, Add)},
              {"double opSub(double) const", asMETHOD(P, Subtract)},
              {"double opMul(double) const", asMETHOD(P, Multiply)},
              {"double opDiv(double) const", asMETHOD(P, Divide)}});
}

void ParamPart(asIScriptEngine &engine, const char *typeName, bool named) {
    using P = CASCaptureParamProxy;
    // The declarations return "Param &" whatever typeName is, so an assignment on a composite type
    // yields the base type. For "Param" itself the name is known by now, because the base chain
    // has created the type; a composite needs "Param" registered beforehand.
    KindPart(engine, typeName, named, ConstParamPart, "Param",
             {{"Param &opAssign(double)", asMETHOD(P, Assign)},
              {"Param &opAssign(bool)", asMETHOD(P, AssignBool)},
              {"Param &opPostInc()", asMETHOD(P, PostIncrement)},
              {"Param &opPostDec()", asMETHOD(P, PostDecrement)},
              {"Param &opAddAssign(double)", asMETHOD(P, AddAssign)},
              {"Param &opSubAssign(double)", asMETHOD(P, SubtractAssign)},
              {"Param &opMulAssign(double)", asMETHOD(P, MultiplyAssign)},
              {"Param &opDivAssign(double)", asMETHOD(P, DivideAssign)}});
}

void ConstStringPart(asIScriptEngine &engine, const char *typeName, bool named) {
    using P = CASConstCaptureStringProxy;
    KindPart(engine, typeName, named, ObjectPart, "ConstString",
             {{"string opImplConv() const", asMETHOD(P, GetText)},
              {"string opAdd(const ConstString &in) const", asMETHOD(P, Concatenate)},
              {"string opAdd(const string &in) const", asMETHOD(P, ConcatenateText)}});
}

void StringPart(asIScriptEngine &engine, const char *typeName, bool named) {
    using P = CASCaptureStringProxy;
    // ConstStringPart runs here with the name "String" and adds its operations to that type; it
    // does not create "ConstString". That type must therefore be registered earlier for the
    // declarations that mention it, as must the engine's string type.
    KindPart(engine, typeName, named, ConstStringPart, "String",
             {{"String &opAssign(const string&)", asMETHOD(P, AssignText)},
              {"String &opAssign(const ConstString&)", asMETHOD(P, Assign)},
              {"String &opAddAssign(const ConstString&)", asMETHOD(P, Append)},
              {"String &opAddAssign(const string&)", asMETHOD(P, AppendText)}});
}

void ConstCurvePart(asIScriptEngine &engine, const char *typeName, bool named) {
    KindPart(engine, typeName, named, ObjectPart, "ConstCurve",
             {{"double opCall(double)const", asMETHOD(CASConstCaptureCurveProxy, Compute)}});
}

void CurvePart(asIScriptEngine &engine, const char *typeName, bool named) {
    using P = CASCaptureCurveProxy;
    // One C++ method serves both declarations, because a CASCaptureCurveProxy is also a
    // CASConstCaptureCurveProxy, the type that Assign takes.
    KindPart(engine, typeName, named, ConstCurvePart, "Curve",
             {{"Curve &opAssign(const Curve & )", asMETHOD(P, Assign)},
              {"Curve &opAssign(const ConstCurve & )", asMETHOD(P, Assign)}});
}

void ConstSurfacePart(asIScriptEngine &engine, const char *typeName, bool named) {
    KindPart(engine, typeName, named, ObjectPart, "ConstSurface",
             {{"double opCall(double,double)const", asMETHOD(CASConstCaptureSurfaceProxy, Compute)}});
}

void SurfacePart(asIScriptEngine &engine, const char *typeName, bool named) {
    using P = CASCaptureSurfaceProxy;
    // As with curves, both declarations share the Assign that takes the read-only base class.
    KindPart(engine, typeName, named, ConstSurfacePart, "Surface",
             {{"Surface &opAssign(const Surface & )", asMETHOD(P, Assign)},
              {"Surface &opAssign(const ConstSurface & )", asMETHOD(P, Assign)}});
}

void ActionPart(asIScriptEngine &engine, const char *typeName, bool named) {
    // With opCall a script runs the action by writing it like a function call.
    KindPart(engine, typeName, named, ObjectPart, "Action", {{"void opCall()", asMETHOD(CASConstActionProxy, Call)}});
}

void EventPart(asIScriptEngine &engine, const char *typeName, bool named) {
    using P = CASEventProviderProxy;
    // The two methods below name CallbackFunc@ in their declarations, so the engine must know the
    // funcdef before it parses them. It lands in the current default namespace, which makes it
    // Wx::CallbackFunc.
    engine.RegisterFuncdef("void CallbackFunc()");
    KindPart(engine, typeName, named, ObjectPart, "Event",
             {{"Event& opAddAssign(CallbackFunc@ cb)", asMETHOD(P, Subscribe)},
              {"Event& opSubAssign(CallbackFunc@ cb)", asMETHOD(P, Unsubscribe)}});
}

void CollectionPart(asIScriptEngine &engine, const char *typeName, const char *elementTypeName) {
    // Always named, so that plain "Collection" also gets its cast to Object.
    ObjectPart(engine, typeName, true);
    if (!elementTypeName || !*elementTypeName)
        return;
    const std::string element(elementTypeName);
    // For the element type "Gain" this gives "Gain& opIndex(uint)" and "const Gain&
    // opIndex(uint)const". Both call GetElement; the pair makes a read-only collection hand out
    // read-only elements.
    for (const std::string &declaration : {element + "& opIndex(uint)", "const " + element + "& opIndex(uint)const"})
        engine.RegisterObjectMethod(typeName, declaration.c_str(), asMETHOD(CASCollectionProxy, GetElement),
                                    asCALL_THISCALL);
}

// Only a null typeName selects the base name, and the part then hears that the type is unnamed and
// leaves out the cast to itself. The scope lasts until the return, so everything the part
// registers or mentions is resolved from "Wx", and the caller's namespace is back afterwards.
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
    // Set only after the old name is saved, since the destructor has nothing else to restore it
    // from.
    m_engine.SetDefaultNamespace("Wx");
}

// Scopes may nest as long as they end in reverse order, because each one puts back the name it
// found.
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

// Does the work of RegisterType itself, because the Part signature has no place for the element
// type name.
bool RegisterCollectionScriptType(asIScriptEngine *engine, const char *typeName, const char *elementTypeName) {
    if (!engine)
        return false;
    CWxNamespaceScope scope(*engine);
    CollectionPart(*engine, typeName ? typeName : "Collection", elementTypeName);
    return true;
}

// Turns the number from GetProxyKind into the registration of the matching type. The element type
// name matters only to collections, and that type has to be registered before the collection whose
// opIndex mentions it.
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
        // Kind 0 and unknown numbers become object types, in line with the "Object" name and size
        // that GetProxyTypeName and GetProxySize give them.
        return RegisterObjectScriptType(engine, typeName);
    }
}

} // namespace Wexel::AppEngineAngelScript
