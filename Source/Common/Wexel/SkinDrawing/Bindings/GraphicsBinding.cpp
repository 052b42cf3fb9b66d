/*
 * Makes bitmaps, drawing contexts and their parts available to AngelScript code under
 * Wx::Graphics. RegisterGraphicsTypes declares the script types and ties them to C++ methods; the
 * free functions load, save and create bitmaps and build contexts. File paths go through the
 * folders of the engine whose script is running, and a refused path or argument raises a script
 * exception. The registration order matters, because AngelScript resolves the types in a
 * declaration when it is registered.
 */
#include "Wexel/SkinDrawing/Bindings/GraphicsBinding.h"

#include "Wexel/Core/Containers/Path.h"
#include "Wexel/Core/System/Files/FileSystem.h"
#include "Wexel/Graphics/Bitmaps/Bitmap.h"
#include "Wexel/Graphics/Bitmaps/BitmapFile.h"
#include "Wexel/Graphics/Bitmaps/DIBBitmap.h"
#include "Wexel/Graphics/Cairo/CairoContexts.h"
#include "Wexel/Graphics/Surface/DrawSurface.h"
#include "Wexel/SkinDrawing/Bindings/GraphicsScriptObjects.h"
#include "Wexel/SkinDrawing/Bindings/ScriptDrawingPass.h"
#include "Wexel/SkinDrawing/Bindings/ScriptFileAccess.h"
#include "Wexel/SkinEngine/Script/ASEngine.h"
#include "Wexel/SkinEngine/Script/ScriptLibrary.h"

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace Wexel::AngelScriptEngine {

namespace {

// A bitmap of more pixels a side would take gigabytes: a script asks for it only by mistake or
// on purpose.
constexpr int kMaxBitmapSide = 16384;

// The folders of the engine that runs the script; null outside a script.
const CScriptFileAccess *RunningScriptFileAccess() {
    // AngelScript reports the context executing on the current thread, so the folders follow the
    // calling engine and the registered functions need no extra argument for it.
    asIScriptContext *context = asGetActiveContext();
    return context ? &CScriptFileAccess::Of(*context->GetEngine()) : nullptr;
}

// The path of a picture to load inside the skin's or the plug-in's data folder; empty, with the
// script exception, for any other.
std::string LoadablePath(const std::string &path) {
    const CScriptFileAccess *access = RunningScriptFileAccess();
    // Without a running script there are no folders to resolve against, and the path is treated
    // like one outside them.
    std::string resolved = access ? access->Resolve(path.c_str()) : std::string();
    if (resolved.empty())
        RaiseScriptException(
            ("LoadImageFile: the file is outside the skin's folder and the plug-in's data folder: " + path).c_str());
    return resolved;
}

CScriptBitmap *LoadImageFile(const std::string &path) {
    const std::string file = LoadablePath(path);
    // LoadablePath has already raised the exception for a refused path. A file that is allowed but
    // cannot be loaded raises none: the script gets a null handle and has to test it.
    if (file.empty())
        return nullptr;
    HBITMAP__ *handle = Graphics::LoadBitmapFile(file.c_str(), nullptr);
    return handle ? new CScriptBitmap(new Graphics::CBitmap(handle)) : nullptr;
}

// The file holds a PNG picture (its signature): one that a save may replace.
bool IsPNGFile(const std::string &path) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Binary mode is needed on Windows, where text mode would turn the signature's CR LF into LF
    // and take 0x1A for the end of the file, so no PNG would match.
    std::ifstream file(path, std::ios::binary);
    unsigned char read[8] = {};
    // A file that cannot be opened or is shorter than eight bytes fails the read and counts as no
    // PNG, so a save leaves it alone, an empty file included.
    return file.read(reinterpret_cast<char *>(read), sizeof read) && std::memcmp(read, signature, sizeof read) == 0;
}

// Only into the skin's own data folder, as a PNG file, over nothing but a PNG picture: a skin is a
// download, and its scripts must not turn the user's files into pictures.
bool SaveImageFile(const CScriptBitmap &bitmap, const std::string &path) {
    const CScriptFileAccess *access = RunningScriptFileAccess();
    // Saving resolves through ResolveSave rather than the Resolve used for loading, so a path that
    // may be read is not thereby one that may be written.
    const std::string file = access ? access->ResolveSave(path.c_str()) : std::string();
    if (file.empty()) {
        RaiseScriptException(
            ("SaveImageFile: a picture is saved only inside the skin's data folder, by a path relative to it: " + path)
                .c_str());
        return false;
    }
    // A name not yet in use passes at once. For one in use the folder test comes first, so
    // IsPNGFile opens only what is not a folder.
    if (System::FileExists(file.c_str()) && (System::IsFolder(file.c_str()) || !IsPNGFile(file))) {
        RaiseScriptException(("SaveImageFile: the file there is not a PNG picture, and stays: " + path).c_str());
        return false;
    }
    // The parent folder is created only after every check has passed, so a refused save leaves no
    // new folder behind.
    System::CreateFolder(CoreUtilities::GetFolderPath(file.c_str()).GetCString());
    return Graphics::SaveBitmapAsPNG(bitmap.GetBitmap(), file.c_str());
}

CScriptBitmap *CreateBitmap(int width, int height, int format) {
    // The largest bitmap let through, 16384 by 16384 at 32 bits, has 2^28 pixels and so takes 2^30
    // bytes of pixel data.
    if (width > kMaxBitmapSide || height > kMaxBitmapSide) {
        RaiseScriptException("CreateBitmap: a bitmap is at most 16384 pixels a side");
        return nullptr;
    }
    // An AngelScript enum is an integer underneath and a script can convert other numbers to it,
    // so the declared parameter type does not limit what arrives here.
    if (format != 8 && format != 24 && format != 32) {
        RaiseScriptException("CreateBitmap: the format is k8Bits, k24Bits or k32Bits");
        return nullptr;
    }
    // One side of zero or less makes both zero: 100 by -5 becomes 0 by 0, not an exception. The
    // upper limit was tested before, so 20000 by 0 is still refused.
    const Core::C2DSize size(width > 0 && height > 0 ? width : 0, width > 0 && height > 0 ? height : 0);
    return new CScriptBitmap(new Graphics::CDIBBitmap(size, format));
}

// Makes a new surface over the bitmap for each call, whereas GetCurrentContext wraps the surface
// of the paint in progress. A bitmap that yields no surface gives the script a null handle.
CScriptContext *BuildContext(CScriptBitmap &bitmap) {
    Graphics::IDrawSurface *surface = bitmap.GetBitmap().CreateDrawSurface(nullptr);
    return surface ? new CScriptContext(std::make_shared<CScriptSurface>(surface, bitmap)) : nullptr;
}

// Null outside a script canvas's paint: a context over no surface would reach nothing.
CScriptContext *GetCurrentContext() {
    ScriptSurfacePtr surface = CScriptDrawingPass::Current();
    // Each call makes another context object, but within one pass they share the surface that
    // Current returns.
    return surface ? new CScriptContext(std::move(surface)) : nullptr;
}

// The type has to exist before its behaviours can be added. Its size is 0 because the engine never
// allocates a reference type itself, and with no factory behaviour a script cannot construct one:
// it gets objects from the functions and properties registered below.
void RegisterCounted(asIScriptEngine &engine, const char *type) {
    engine.RegisterObjectType(type, 0, asOBJ_REF);
    // The engine passes the object's pointer to AddRef and Release unadjusted, so each class
    // behind a type registered this way needs its CScriptRefCounted part at the object's own
    // address.
    engine.RegisterObjectBehaviour(type, asBEHAVE_ADDREF, "void f()", asMETHOD(CScriptRefCounted, AddRef),
                                   asCALL_THISCALL);
    engine.RegisterObjectBehaviour(type, asBEHAVE_RELEASE, "void f()", asMETHOD(CScriptRefCounted, Release),
                                   asCALL_THISCALL);
}

void RegisterEnums(asIScriptEngine &engine) {
    struct CValue {
        const char *name;
        int value;
    };
    struct CEnum {
        const char *name;
        std::vector<CValue> values;
    };
    // The extend, filter, slant and weight numbers equal those of the cairo enums, and the
    // EPixelFormat ones are what CreateBitmap tests and passes on. The C++ side receives these
    // plain numbers, so changing one here changes what a script's call means.
    const CEnum enums[] = {
        {"PatternExtend", {{"kExtendNone", 0}, {"kExtendRepeat", 1}, {"kExtendReflect", 2}, {"kExtendPad", 3}}},
        {"PatternFilter",
         {{"kFilterFast", 0},
          {"kFilterGood", 1},
          {"kFilterBest", 2},
          {"kFilterNearest", 3},
          {"kFilterBilinear", 4},
          {"kFilterGaussian", 5}}},
        {"FontSlant", {{"kFontSlantNormal", 0}, {"kFontSlantItalic", 1}}},
        {"FontWeight", {{"kFontWeightNormal", 0}, {"kFontWeightBold", 1}}},
        {"EPixelFormat", {{"k8Bits", 8}, {"k24Bits", 24}, {"k32Bits", 32}}},
    };
    for (const CEnum &type : enums) {
        // The enum must be registered before its values, which refer to it by name.
        engine.RegisterEnum(type.name);
        for (const CValue &value : type.values)
            engine.RegisterEnumValue(type.name, value.name, value.value);
    }
}

// DrawPattern and GradientDrawPattern are separate script types over the same C++ class,
// CScriptPattern. No cast between them is registered here, so each needs its own copy of the
// shared methods; colour stops are added only to the gradient type.
void RegisterPatternMethods(asIScriptEngine &engine, const char *type) {
    engine.RegisterObjectMethod(type, "void SelectAsSource()", asMETHOD(CScriptPattern, SelectAsSource),
                                asCALL_THISCALL);
    engine.RegisterObjectMethod(type, "void SelectAsMask()", asMETHOD(CScriptPattern, SelectAsMask), asCALL_THISCALL);
    engine.RegisterObjectMethod(type, "void SetExtend(PatternExtend ext)", asMETHOD(CScriptPattern, SetExtend),
                                asCALL_THISCALL);
    engine.RegisterObjectMethod(type, "void SetFilter(PatternFilter filter)", asMETHOD(CScriptPattern, SetFilter),
                                asCALL_THISCALL);
}

} // namespace

void RegisterGraphicsBinding(asIScriptEngine &engine) {
    // A library built with AS_MAX_PORTABILITY supports only the generic calling convention, and
    // the bindings here use native ones. The script namespace then stays empty.
    if (std::strstr(asGetLibraryOptions(), "AS_MAX_PORTABILITY"))
        return;
    RegisterGraphicsTypes(engine);
}

// Does not test the library options itself, so a direct caller needs a library with native calling
// conventions. The string type named in the declarations is not registered here and must already
// be in the engine.
void RegisterGraphicsTypes(asIScriptEngine &engine) {
    // Everything registered from here on lands in this namespace until it is changed again.
    engine.SetDefaultNamespace("Wx::Graphics");
    // The enums come first because later declarations use them as parameter types, beginning with
    // EPixelFormat in CreateBitmap.
    RegisterEnums(engine);

    RegisterCounted(engine, "Bitmap");
    // The property keyword lets a script read the accessor like a field, as in bmp.width. Without
    // a set_ counterpart the size is read-only.
    engine.RegisterObjectMethod("Bitmap", "int get_width()const property", asMETHOD(CScriptBitmap, GetWidth),
                                asCALL_THISCALL);
    engine.RegisterObjectMethod("Bitmap", "int get_height()const property", asMETHOD(CScriptBitmap, GetHeight),
                                asCALL_THISCALL);
    // A returned handle carries one reference that belongs to the script, and the engine drops it
    // through Release. The same holds for the other functions here that return a type with @.
    engine.RegisterGlobalFunction("Bitmap@ LoadImageFile(const string& filePath)", asFUNCTION(LoadImageFile),
                                  asCALL_CDECL);
    engine.RegisterGlobalFunction("bool SaveImageFile(const Bitmap& bmp,const string& filePath)",
                                  asFUNCTION(SaveImageFile), asCALL_CDECL);
    engine.RegisterGlobalFunction(
        "Bitmap@  CreateBitmap(int width,int height,EPixelFormat format=Wx::Graphics::k32Bits)",
        asFUNCTION(CreateBitmap), asCALL_CDECL);

    RegisterCounted(engine, "DrawSettings");
    // Only the setter is registered, so a script can assign lineWidth but not read it back.
    engine.RegisterObjectMethod("DrawSettings", "void set_lineWidth(double x) property",
                                asMETHOD(CScriptDrawSettings, SetLineWidth), asCALL_THISCALL);

    RegisterCounted(engine, "DrawPath");
    engine.RegisterObjectMethod("DrawPath", "void MoveTo(double x,double y)", asMETHOD(CScriptDrawPath, MoveTo),
                                asCALL_THISCALL);
    engine.RegisterObjectMethod("DrawPath", "void LineTo(double x,double y)", asMETHOD(CScriptDrawPath, LineTo),
                                asCALL_THISCALL);
    engine.RegisterObjectMethod("DrawPath",
                                "void CurveTo(double x1,double y1,double x2, double y2,double x3, double y3)",
                                asMETHOD(CScriptDrawPath, CurveTo), asCALL_THISCALL);
    engine.RegisterObjectMethod("DrawPath", "void Arc(double xc,double yc,double radius, double angle1,double angle2)",
                                asMETHOD(CScriptDrawPath, Arc), asCALL_THISCALL);
    engine.RegisterObjectMethod("DrawPath",
                                "void ArcNegative(double xc,double yc,double radius, double angle1,double angle2)",
                                asMETHOD(CScriptDrawPath, ArcNegative), asCALL_THISCALL);
    engine.RegisterObjectMethod("DrawPath", "void Rectangle(double x1,double y1,double w, double h)",
                                asMETHOD(CScriptDrawPath, Rectangle), asCALL_THISCALL);
    engine.RegisterObjectMethod("DrawPath", "void Text(const string&)", asMETHOD(CScriptDrawPath, Text),
                                asCALL_THISCALL);
    engine.RegisterObjectMethod("DrawPath", "void NewSubPath()", asMETHOD(CScriptDrawPath, NewSubPath),
                                asCALL_THISCALL);
    engine.RegisterObjectMethod("DrawPath", "void Close()", asMETHOD(CScriptDrawPath, Close), asCALL_THISCALL);
    engine.RegisterObjectMethod("DrawPath", "void Clear()", asMETHOD(CScriptDrawPath, Clear), asCALL_THISCALL);

    RegisterCounted(engine, "DrawTransform");
    engine.RegisterObjectMethod("DrawTransform", "void Translate(double x,double y)",
                                asMETHOD(CScriptDrawTransform, Translate), asCALL_THISCALL);
    engine.RegisterObjectMethod("DrawTransform", "void Scale(double sx,double sy)",
                                asMETHOD(CScriptDrawTransform, Scale), asCALL_THISCALL);
    engine.RegisterObjectMethod("DrawTransform", "void Rotate(double x)", asMETHOD(CScriptDrawTransform, Rotate),
                                asCALL_THISCALL);

    RegisterCounted(engine, "DrawPattern");
    RegisterPatternMethods(engine, "DrawPattern");
    RegisterCounted(engine, "GradientDrawPattern");
    RegisterPatternMethods(engine, "GradientDrawPattern");
    engine.RegisterObjectMethod("GradientDrawPattern", "void AddColorStopRGB(double offset,double r,double g,double b)",
                                asMETHOD(CScriptPattern, AddColorStopRGB), asCALL_THISCALL);
    engine.RegisterObjectMethod("GradientDrawPattern",
                                "void AddColorStopRGBA(double offset,double r,double g,double b,double a)",
                                asMETHOD(CScriptPattern, AddColorStopRGBA), asCALL_THISCALL);

    // One type serves both the source and the mask property of Context; which of the two a call
    // changes depends on the object it came from. SetBitmap needs Bitmap and both pattern enums
    // registered before it.
    RegisterCounted(engine, "DrawPatternSelect");
    engine.RegisterObjectMethod("DrawPatternSelect", "void SetRGB(double r,double g,double b)",
                                asMETHOD(CScriptPatternSelect, SetRGB), asCALL_THISCALL);
    engine.RegisterObjectMethod("DrawPatternSelect", "void SetRGBA(double r,double g,double b,double a)",
                                asMETHOD(CScriptPatternSelect, SetRGBA), asCALL_THISCALL);
    // The engine fills in omitted arguments, so the C++ method receives all five each time:
    // SetBitmap(bmp) arrives as bmp, 0, 0, kExtendNone and kFilterBilinear.
    engine.RegisterObjectMethod("DrawPatternSelect",
                                "void SetBitmap(const Bitmap& bmp,double x=0, double y=0,"
                                "PatternExtend ext=Wx::Graphics::kExtendNone,"
                                "PatternFilter filter=Wx::Graphics::kFilterBilinear)",
                                asMETHOD(CScriptPatternSelect, SetBitmap), asCALL_THISCALL);

    // Returns patterns as handles that a script can keep and select later, unlike
    // DrawPatternSelect, whose methods return nothing. Both pattern types must be registered
    // before these declarations.
    RegisterCounted(engine, "DrawPatternFactory");
    engine.RegisterObjectMethod("DrawPatternFactory", "DrawPattern@ NewRGB(double r,double g,double b)",
                                asMETHOD(CScriptPatternFactory, NewRGB), asCALL_THISCALL);
    engine.RegisterObjectMethod("DrawPatternFactory", "DrawPattern@ NewRGBA(double r,double g,double b,double a)",
                                asMETHOD(CScriptPatternFactory, NewRGBA), asCALL_THISCALL);
    engine.RegisterObjectMethod("DrawPatternFactory",
                                "GradientDrawPattern@ NewLinearGradient(double x0,double y0,double x1,double y1)",
                                asMETHOD(CScriptPatternFactory, NewLinearGradient), asCALL_THISCALL);
    engine.RegisterObjectMethod("DrawPatternFactory",
                                "GradientDrawPattern@ NewRadialGradient(double cx0,double cy0,double radius1,"
                                "double cx1,double cy1,double radius2)",
                                asMETHOD(CScriptPatternFactory, NewRadialGradient), asCALL_THISCALL);

    RegisterCounted(engine, "DrawFont");
    // The enum types are found through the default namespace set above, while the default values
    // are spelled in full, so they do not depend on the namespace of the calling script.
    engine.RegisterObjectMethod("DrawFont",
                                "void SelectFontFace(const string& family, "
                                "FontSlant slant=Wx::Graphics::kFontSlantNormal, "
                                "FontWeight weight=Wx::Graphics::kFontWeightNormal)",
                                asMETHOD(CScriptDrawFont, SelectFontFace), asCALL_THISCALL);
    engine.RegisterObjectMethod("DrawFont", "void SetFontSize(double size)", asMETHOD(CScriptDrawFont, SetFontSize),
                                asCALL_THISCALL);

    // Comes after the part types because its properties return them.
    RegisterCounted(engine, "Context");
    struct CPart {
        const char *declaration;
        asSFuncPtr method;
    };
    // The parts are returned by reference, not as handles, so no reference count passes to the
    // script with them. A nested call such as ctx.path.MoveTo(0, 0) works on the object that
    // GetPath returns.
    const CPart parts[] = {
        {"DrawSettings& get_settings() property", asMETHOD(CScriptContext, GetSettings)},
        {"DrawPath& get_path() property", asMETHOD(CScriptContext, GetPath)},
        {"DrawPatternSelect& get_source() property", asMETHOD(CScriptContext, GetSource)},
        {"DrawPatternSelect& get_mask() property", asMETHOD(CScriptContext, GetMask)},
        {"DrawTransform& get_transform() property", asMETHOD(CScriptContext, GetTransform)},
        {"DrawFont& get_font() property", asMETHOD(CScriptContext, GetFont)},
        {"DrawPatternFactory& get_patterns() property", asMETHOD(CScriptContext, GetPatterns)},
        {"void Paint()", asMETHOD(CScriptContext, Paint)},
        {"void PaintWithAlpha(double alpha)", asMETHOD(CScriptContext, PaintWithAlpha)},
        {"void PaintWithMask()", asMETHOD(CScriptContext, PaintWithMask)},
        {"void StrokePath()", asMETHOD(CScriptContext, StrokePath)},
        {"void FillPath()", asMETHOD(CScriptContext, FillPath)},
        {"void ClipWithPath()", asMETHOD(CScriptContext, ClipWithPath)},
        {"void SaveState()", asMETHOD(CScriptContext, SaveState)},
        {"void RestoreState()", asMETHOD(CScriptContext, RestoreState)},
        {"void WriteText(const string&)", asMETHOD(CScriptContext, WriteText)},
    };
    // One loop suffices because the entries are all methods of CScriptContext with the same
    // calling convention; a free function does not belong in the table.
    for (const CPart &part : parts)
        engine.RegisterObjectMethod("Context", part.declaration, part.method, asCALL_THISCALL);

    // Belongs to Bitmap but is registered only now, because its declaration returns Context.
    // BuildContext is a free function, so the calling convention passes the bitmap as its first
    // argument.
    engine.RegisterObjectMethod("Bitmap", "Context@ BuildContext()", asFUNCTION(BuildContext), asCALL_CDECL_OBJFIRST);
    engine.RegisterGlobalFunction("Context@ GetCurrentContext()", asFUNCTION(GetCurrentContext), asCALL_CDECL);
    // The engine keeps the default namespace between calls; without this reset, whatever is
    // registered next would land in Wx::Graphics too.
    engine.SetDefaultNamespace("");
}

void AddGraphicsNamespaceBinding() {
    // The name has to stay the same as the one RegisterGraphicsTypes sets as default namespace, or
    // the binding would be listed under one name and fill another.
    CASEngine::RegisterNamespaceBinding("Wx::Graphics", RegisterGraphicsBinding);
}

} // namespace Wexel::AngelScriptEngine
