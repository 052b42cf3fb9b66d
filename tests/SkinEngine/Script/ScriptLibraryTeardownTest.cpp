// What the script library (patched by the set-up) guarantees the skin engine when script objects
// go: at a module's discard, at the engine's shut-down and in a garbage collection,
// - script destructors run in contexts that the engine's context callbacks give (with the
//   application's line callback, which can stop them), shut-down included;
// - once the thread's deadline (asSetCompileDeadline) has said the time has passed, no script
//   destructor runs: the objects are freed without them. The deadline is asked every few dozen
//   destructors and at once after one was aborted;
// - what a destructor stores in a global variable already released (a handle to itself) is
//   released again, and freed with the engine;
// - chains, lists and trees of objects are collected in time linear in their size.
// The memory a module held is measured as the skin engine measures it (CScriptMemoryBudget).
#include "Wexel/Core/System/Sync/ThreadProcessorTime.h"
#include "Wexel/SkinEngine/Script/ScriptLibrary.h"
#include "Wexel/SkinEngine/Script/ScriptMemoryBudget.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <set>
#include <string>

namespace ScriptLibraryTeardownTest {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using Wexel::AngelScriptEngine::CScriptMemoryBudget;
using Wexel::System::ThreadProcessorTime;

// A module's objects are of 400 KB and more: what an engine keeps of its own is far less.
constexpr std::size_t kLeftByAnEngine = 64 << 10;

// The thread's deadline while it lives, answered by the predicate.
class CDeadline {
public:
    explicit CDeadline(std::function<bool()> passed) : m_passed(std::move(passed)) {
        asSetCompileDeadline(IsPassed, this);
    }
    CDeadline(const CDeadline &) = delete;
    CDeadline &operator=(const CDeadline &) = delete;
    ~CDeadline() { asSetCompileDeadline(nullptr, nullptr); }

private:
    static bool IsPassed(void *self) { return static_cast<CDeadline *>(self)->m_passed(); }

    std::function<bool()> m_passed;
};

// A bare engine with strings and arrays whose memory counts toward a budget of its own. Its context
// callbacks give contexts whose line callback aborts a script once the thread's processor time
// passes stopAt. The scripts' destructors call entered(), which counts them; one in a context that
// the callbacks did not give is aborted at once.
class CTeardownEngine {
public:
    CTeardownEngine() : m_budget(CScriptMemoryBudget::Create()) {
        Wexel::AngelScriptEngine::InstallScriptMemoryFunctions();
        CScriptMemoryBudget::CScope memory(m_budget);
        m_engine = asCreateScriptEngine();
        m_engine->SetMessageCallback(asMETHOD(CTeardownEngine, OnMessage), this, asCALL_THISCALL);
        // As the skin engine sets it up: global variables initialised once, by Load.
        m_engine->SetEngineProperty(asEP_AUTO_GARBAGE_COLLECT, false);
        m_engine->SetEngineProperty(asEP_INIT_GLOBAL_VARS_AFTER_BUILD, false);
        RegisterStdString(m_engine);
        RegisterScriptArray(m_engine, true);
        m_engine->RegisterGlobalFunction("void entered()", asMETHOD(CTeardownEngine, Entered), asCALL_THISCALL_ASGLOBAL,
                                         this);
        m_engine->SetContextCallbacks(OnRequestContext, OnReturnContext, this);
    }
    CTeardownEngine(const CTeardownEngine &) = delete;
    CTeardownEngine &operator=(const CTeardownEngine &) = delete;
    ~CTeardownEngine() {
        ShutDown();
        m_budget->Release();
    }

    // Builds the text and initialises its global variables; false when either fails.
    bool Load(const std::string &text) {
        CScriptMemoryBudget::CScope memory(m_budget);
        asIScriptModule *module = m_engine->GetModule("teardown", asGM_ALWAYS_CREATE);
        module->AddScriptSection("teardown.as", text.c_str());
        return module->Build() >= 0 && module->ResetGlobalVars() >= 0;
    }
    int Call(const char *declaration) {
        CScriptMemoryBudget::CScope memory(m_budget);
        asIScriptContext *context = OnRequestContext(m_engine, this);
        int outcome = context->Prepare(m_engine->GetModule("teardown")->GetFunctionByDecl(declaration));
        if (outcome >= 0)
            outcome = context->Execute();
        OnReturnContext(m_engine, context, this);
        return outcome;
    }
    void Discard() {
        CScriptMemoryBudget::CScope memory(m_budget);
        m_engine->DiscardModule("teardown");
    }
    void Collect() {
        CScriptMemoryBudget::CScope memory(m_budget);
        m_engine->GarbageCollect(asGC_FULL_CYCLE);
    }
    void ShutDown() {
        if (!m_engine)
            return;
        CScriptMemoryBudget::CScope memory(m_budget);
        m_engine->ShutDownAndRelease();
        m_engine = nullptr;
    }
    // The bytes that the engine and its scripts hold.
    std::size_t Bytes() const { return m_budget->GetBytes(); }
    const std::string &Messages() const { return m_messages; }

    nanoseconds stopAt = nanoseconds::max();
    int entered = 0;
    int enteredElsewhere = 0;

private:
    static asIScriptContext *OnRequestContext(asIScriptEngine *engine, void *self) {
        asIScriptContext *context = engine->CreateContext();
        context->SetLineCallback(asMETHOD(CTeardownEngine, OnLine), self, asCALL_THISCALL);
        static_cast<CTeardownEngine *>(self)->m_given.insert(context);
        return context;
    }
    static void OnReturnContext(asIScriptEngine *, asIScriptContext *context, void *self) {
        static_cast<CTeardownEngine *>(self)->m_given.erase(context);
        context->Release();
    }
    void OnLine(asIScriptContext *context) {
        if (stopAt != nanoseconds::max() && ThreadProcessorTime() > stopAt)
            context->Abort();
    }
    void Entered() {
        ++entered;
        asIScriptContext *context = asGetActiveContext();
        if (!m_given.count(context)) {
            ++enteredElsewhere;
            context->Abort();
        }
    }
    void OnMessage(const asSMessageInfo *message) { m_messages += std::string(message->message) + "\n"; }

    CScriptMemoryBudget *m_budget;
    asIScriptEngine *m_engine = nullptr;
    std::set<asIScriptContext *> m_given;
    std::string m_messages;
};

// The processor time, in milliseconds, that the work takes on the calling thread.
template <class TWork> long long MillisecondsOf(TWork work) {
    const nanoseconds start = ThreadProcessorTime();
    work();
    return std::chrono::duration_cast<milliseconds>(ThreadProcessorTime() - start).count();
}

// How a module's objects go: the routes of the library that destroy them.
struct CRoute {
    const char *name;
    void (*go)(CTeardownEngine &engine);
};
const CRoute kRoutes[] = {
    {"shut-down", [](CTeardownEngine &engine) { engine.ShutDown(); }},
    {"discard", [](CTeardownEngine &engine) { engine.Discard(); }},
    {"collection after a run",
     [](CTeardownEngine &engine) {
         EXPECT_EQ(engine.Call("void Drop()"), asEXECUTION_FINISHED);
         engine.Collect();
     }},
};

// Objects whose destructors never end: two held by globals, two in cycles that Drop() leaves.
const char *const kEndlessDestructors =
    "class A { A@ self; array<int> big(100000); ~A() { entered(); uint n = 0; for (;;) n++; } }\n"
    "A a; A b; A@ c = Cycle(); A@ d = Cycle();\n"
    "A@ Cycle() { A x; @x.self = x; return x; }\n"
    "void Drop() { @c = null; @d = null; }\n";

TEST(ScriptLibraryTeardown, ADestructorPastItsTimeIsStoppedAndNoOtherRuns) {
    for (const CRoute &route : kRoutes) {
        CTeardownEngine engine;
        ASSERT_TRUE(engine.Load(kEndlessDestructors)) << engine.Messages();
        engine.stopAt = ThreadProcessorTime() + milliseconds(100);
        const CDeadline deadline([&engine] { return ThreadProcessorTime() > engine.stopAt; });
        EXPECT_LT(MillisecondsOf([&] {
                      route.go(engine);
                      engine.ShutDown();
                  }),
                  2000)
            << route.name;
        EXPECT_EQ(engine.entered, 1) << route.name;
        EXPECT_EQ(engine.enteredElsewhere, 0) << route.name;
        EXPECT_LT(engine.Bytes(), kLeftByAnEngine) << route.name;
    }
}

TEST(ScriptLibraryTeardown, NoDestructorRunsOnceTheDeadlineHasPassed) {
    CTeardownEngine engine;
    ASSERT_TRUE(engine.Load("class A { array<int> some(100); ~A() { entered(); } }\n"
                            "array<A@> many = Make();\n"
                            "array<A@> Make() { array<A@> all(1000); for (uint i = 0; i < all.length(); i++)"
                            " @all[i] = A(); return all; }\n"))
        << engine.Messages();
    int enteredWhenPassed = -1;
    const CDeadline deadline([&] {
        if (engine.entered < 10)
            return false;
        if (enteredWhenPassed < 0)
            enteredWhenPassed = engine.entered;
        return true;
    });
    engine.ShutDown();
    EXPECT_EQ(engine.entered, enteredWhenPassed);
    EXPECT_LT(engine.entered, 1000);
    EXPECT_LT(engine.Bytes(), kLeftByAnEngine);
}

TEST(ScriptLibraryTeardown, WhatADestructorResurrectsIsFreedWithTheEngine) {
    // Each object holds 4 MB (the last text's 400 KB); five loads of each text. The last one's
    // destructors would make objects for ever: they end at the deadline.
    const char *const texts[] = {
        "A@ back; class A { array<int> big(1000000); ~A() { @back = this; } } A a;",
        "A@ back; class A { A@ self; array<int> big(1000000); ~A() { @back = this; } }\n"
        "A@ a = Cycle(); A@ Cycle() { A x; @x.self = x; return x; }",
        "A@ back; class A { array<int> big(100000); ~A() { entered(); @back = this; @back = A(); } } A a;",
    };
    for (const char *text : texts)
        for (int load = 0; load < 5; ++load) {
            CTeardownEngine engine;
            ASSERT_TRUE(engine.Load(text)) << text << "\n" << engine.Messages();
            const CDeadline deadline([&engine] { return engine.entered >= 20; });
            engine.ShutDown();
            EXPECT_LT(engine.Bytes(), kLeftByAnEngine) << text;
        }
}

TEST(ScriptLibraryTeardown, ChainsListsAndTreesAreCollectedInLinearTime) {
    // 40,000 nodes of each shape; a chain took 17 s to collect natively, the square of its length.
    const char *const shapes[] = {
        "class N { N@ next; }\n"
        "N@ Make() { N@ h; for (int i = 0; i < 40000; i++) { N x; @x.next = h; @h = x; } return h; }",
        "class N { N@ next; }\n"
        "N@ Make() { N h; N@ t = h; for (int i = 1; i < 40000; i++) { N x; @t.next = x; @t = x; } return h; }",
        "class N { N@ next; N@ prev; }\n"
        "N@ Make() { N h; N@ t = h; for (int i = 1; i < 40000; i++) { N x; @t.next = x; @x.prev = t; @t = x; }"
        " return h; }",
        "class N { array<N@> next; }\n"
        "N@ Make() { N@ h; for (int i = 0; i < 40000; i++) { N x; x.next.insertLast(h); @h = x; } return h; }",
        "class N { N@ left; N@ right; }\n"
        "N@ Tree(int n) { if (n == 0) return null; N t; int l = (n - 1) / 2; @t.left = Tree(l);"
        " @t.right = Tree(n - 1 - l); return t; }\n"
        "N@ Make() { return Tree(40000); }",
    };
    for (const char *shape : shapes)
        for (const CRoute &route : kRoutes) {
            CTeardownEngine engine;
            ASSERT_TRUE(engine.Load(std::string(shape) + "\nN@ a = Make(); N@ b; N@ c;\n"
                                                         "void Drop() { @a = null; }\n"))
                << shape << "\n"
                << engine.Messages();
            EXPECT_LT(MillisecondsOf([&] {
                          route.go(engine);
                          engine.ShutDown();
                      }),
                      3000)
                << shape << "\n"
                << route.name;
            EXPECT_LT(engine.Bytes(), kLeftByAnEngine) << shape << "\n" << route.name;
        }
}

} // namespace ScriptLibraryTeardownTest
