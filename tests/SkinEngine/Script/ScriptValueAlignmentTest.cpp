// The script library places the objects of value types that live in a script function's frame
// (variables, temporaries, a returned value) at the alignment their C++ type needs: the
// application's functions receive them (a std::string needs 8 bytes; the library packed its frames
// in 4-byte steps, and a sanitizer build stopped on "member call on misaligned address").
#include "Wexel/SkinEngine/Script/ASEngine.h"
#include "Wexel/SkinEngine/Script/ScriptLibrary.h"

#include "SkinEngine/Support/SkinTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <new>
#include <string>

namespace ScriptValueAlignmentTest {

using SkinTest::CLog;
using Wexel::AngelScriptEngine::CASEngine;
using Wexel::AngelScriptEngine::IASScript;

// A value type of the application, 8-byte aligned; it counts the objects it finds misplaced.
struct CText {
    std::string text;

    static bool IsAligned(const void *at) { return reinterpret_cast<std::uintptr_t>(at) % alignof(CText) == 0; }
    static void Note(const void *at) { misplaced += IsAligned(at) ? 0 : 1; }
    static void Construct(void *at) {
        Note(at);
        new (at) CText();
    }
    static void CopyConstruct(const CText &other, void *at) {
        Note(at);
        new (at) CText(other);
    }
    static void Destruct(CText *self) { self->~CText(); }
    static CText &Assign(const CText &other, CText *self) {
        Note(self);
        self->text = other.text;
        return *self;
    }
    static CText Joined(const CText &other, const CText *self) {
        Note(self);
        Note(&other);
        return CText{self->text + other.text};
    }
    static int Length(const CText *self) {
        Note(self);
        return static_cast<int>(self->text.size());
    }

    static int misplaced;
};
int CText::misplaced = 0;

// A bare engine with the value type "text" and the ones scripts mix with it.
class CTextEngine {
public:
    CTextEngine() : m_engine(asCreateScriptEngine()) {
        m_engine->SetMessageCallback(asMETHOD(CTextEngine, OnMessage), this, asCALL_THISCALL);
        RegisterStdString(m_engine);
        RegisterScriptArray(m_engine, true);
        const char *type = "text";
        m_engine->RegisterObjectType(type, sizeof(CText), asOBJ_VALUE | asGetTypeTraits<CText>());
        m_engine->RegisterObjectBehaviour(type, asBEHAVE_CONSTRUCT, "void f()", asFUNCTION(CText::Construct),
                                          asCALL_CDECL_OBJLAST);
        m_engine->RegisterObjectBehaviour(type, asBEHAVE_CONSTRUCT, "void f(const text &in)",
                                          asFUNCTION(CText::CopyConstruct), asCALL_CDECL_OBJLAST);
        m_engine->RegisterObjectBehaviour(type, asBEHAVE_DESTRUCT, "void f()", asFUNCTION(CText::Destruct),
                                          asCALL_CDECL_OBJLAST);
        m_engine->RegisterObjectMethod(type, "text &opAssign(const text &in)", asFUNCTION(CText::Assign),
                                       asCALL_CDECL_OBJLAST);
        m_engine->RegisterObjectMethod(type, "text opAdd(const text &in) const", asFUNCTION(CText::Joined),
                                       asCALL_CDECL_OBJLAST);
        m_engine->RegisterObjectMethod(type, "int length() const", asFUNCTION(CText::Length), asCALL_CDECL_OBJLAST);
    }
    CTextEngine(const CTextEngine &) = delete;
    CTextEngine &operator=(const CTextEngine &) = delete;
    ~CTextEngine() { m_engine->ShutDownAndRelease(); }

    // Builds the text and runs the function declared, its return value left in the context until
    // it goes; the outcome of the run.
    int Run(const std::string &text, const char *declaration) {
        asIScriptModule *module = m_engine->GetModule("texts", asGM_ALWAYS_CREATE);
        module->AddScriptSection("texts.as", text.c_str());
        if (module->Build() < 0)
            return asERROR;
        asIScriptContext *context = m_engine->CreateContext();
        int outcome = context->Prepare(module->GetFunctionByDecl(declaration));
        if (outcome >= 0)
            outcome = context->Execute();
        if (outcome == asEXECUTION_FINISHED && context->GetReturnObject())
            CText::Note(context->GetReturnObject());
        context->Release();
        return outcome;
    }
    const std::string &Messages() const { return m_messages; }

private:
    void OnMessage(const asSMessageInfo *message) { m_messages += std::string(message->message) + "\n"; }

    asIScriptEngine *m_engine;
    std::string m_messages;
};

TEST(ScriptValueAlignment, ValueObjectsInAScriptsFrameAreAlignedForTheirType) {
    // Each shape puts value objects after variables of one dword (int, bool, float) and arguments of
    // odd sizes, in frames entered by calls whose arguments leave the stack at any dword.
    const char *const texts[] = {
        "text f() { text a; int n = 1; text b = a; bool c = true; text d = a + b; n += (a + d).length(); return d; }",
        "int Len(text t) { return t.length(); }\n"
        "text f() { text a; float x = 1; int n = Len(a + a) + Len(a); text b; return b + a; }",
        "text Mixed(int a, text t, bool b, double d, text u) { int k = a; text v = t + u; return v; }\n"
        "text f() { text s; int i = 1; return Mixed(i, s, true, 2.5, Mixed(3, s + s, false, 1, s)); }",
        "class Holder { int n; text t; text Doubled() { int k = n; text u = t + t; return u; } }\n"
        "text f() { Holder h; bool odd = true; text r = h.Doubled() + h.t; return r; }",
        "text Deep(int n, text t) { int pad = n; if (n == 0) return t + t; return Deep(n - 1, t) + t; }\n"
        "text f() { text s; return Deep(7, s); }",
        "text f() { array<text> all(3); int n = 0; for (uint i = 0; i < all.length(); i++) n += (all[i] + "
        "all[0]).length();"
        " string s = 'a'; n += (s + '').length(); return all[1] + all[2]; }",
    };
    for (const char *text : texts) {
        CText::misplaced = 0;
        CTextEngine engine;
        EXPECT_EQ(engine.Run(text, "text f()"), asEXECUTION_FINISHED) << text << "\n" << engine.Messages();
        EXPECT_EQ(CText::misplaced, 0) << text;
    }
}

TEST(ScriptValueAlignment, StringTemporariesOfASkinsScriptsRunUnderTheSanitizers) {
    // The skin engine's own string functions, built with the sanitizers natively: a misplaced
    // temporary ended the whole program there.
    CLog log;
    CASEngine engine;
    ASSERT_TRUE(engine.Initialize(&log));
    double result = -1;
    engine.GetEngine()->RegisterGlobalProperty("double result", &result);
    ASSERT_TRUE(engine.AddScriptSection("texts.as", "int Len(string t) { return t.length(); }", &log));
    ASSERT_TRUE(engine.Build(&log));
    std::unique_ptr<IASScript> script(engine.CompileScript(
        "string s = \"a\"; int n = (s + \"\").length(); result = n + Len(s + \"\") + Len(s + s);", &log, "test", 0));
    ASSERT_TRUE(script);
    EXPECT_TRUE(script->Execute(&log));
    EXPECT_EQ(result, 4);
}

} // namespace ScriptValueAlignmentTest
