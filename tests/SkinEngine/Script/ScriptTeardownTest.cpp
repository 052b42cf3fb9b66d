// The script code that runs outside the runs a skin starts: the destructors of the module's objects
// at the engine's teardown, and those of the garbage that a run left (also a run stopped for its
// time), of a collection asked for, or of the teardown. It runs on the skin's time budget with the
// line callback: a destructor past its time is stopped and told once in the skin's log, and no
// script code runs after it. What the scripts hold counts toward the skin's memory budget until it
// is freed: an engine loaded and torn down again and again leaves the budget level.
#include "Wexel/SkinEngine/Script/ASEngine.h"
#include "Wexel/Core/System/Sync/ThreadProcessorTime.h"

#include "SkinEngine/Support/SkinTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace ScriptTeardownTest {

using SkinTest::CLog;
using Wexel::AngelScriptEngine::CASEngine;
using Wexel::AngelScriptEngine::CScriptBudgets;
using Wexel::AngelScriptEngine::IASScript;

// A class whose destructor counts its start in "begun", works far past a run's budget (seconds) and
// then counts its end in "ended".
const std::string kLongDestructor =
    "class A { A@ self; ~A() { begun += 1; uint n = 0; while (n < 100000000) n++; ended += 1; } }\n"
    "void MakeCycle() { A a; @a.self = a; }\n";

// What a skin's load may keep counted beyond its engines until the skin's budgets go (the last trial
// of a module's text): a few kilobytes.
constexpr std::size_t kKeptByTheLoad = std::size_t(64) << 10;

class ScriptTeardown : public ::testing::Test {
protected:
    void SetUp() override { NewBudgets(); }
    // The skin's budgets anew (a skin's load makes them): 50 ms a run, every second for the scripts.
    void NewBudgets() {
        m_engine.reset();
        m_budgets = std::make_shared<CScriptBudgets>();
        m_budgets->time.SetMilliseconds(50);
        m_budgets->time.SetShareMilliseconds(1000);
        m_budgets->reportLog = &m_report;
        m_log.Clear();
        m_report.Clear();
    }
    // A new engine on the skin's budgets, with the text as its module, built.
    void Load(const std::string &text) {
        m_engine = std::make_unique<CASEngine>(m_budgets);
        ASSERT_TRUE(m_engine->Initialize(&m_log));
        asIScriptEngine &engine = *m_engine->GetEngine();
        ASSERT_GE(engine.RegisterGlobalProperty("int begun", &m_begun), 0);
        ASSERT_GE(engine.RegisterGlobalProperty("int ended", &m_ended), 0);
        ASSERT_TRUE(m_engine->AddScriptSection("teardown.as", text.c_str(), &m_log));
        ASSERT_TRUE(m_engine->Build(&m_log)) << Messages();
    }
    // Runs the text as a local script; true when it finished.
    bool Run(const char *text) {
        const std::unique_ptr<IASScript> script(m_engine->CompileScript(text, &m_log, "action", 0));
        EXPECT_NE(script, nullptr) << text << "\n" << Messages();
        return script && script->Execute(&m_log);
    }
    int Count(const std::string &part) const {
        int count = 0;
        for (const std::string &entry : m_report.Entries())
            count += entry.find(part) != std::string::npos;
        for (const std::string &entry : m_log.Entries())
            count += entry.find(part) != std::string::npos;
        return count;
    }
    std::string Messages() const {
        std::string all;
        for (const std::string &entry : m_report.Entries())
            all += "report " + entry + "\n";
        for (const std::string &entry : m_log.Entries())
            all += entry + "\n";
        return all;
    }

    CLog m_log;
    CLog m_report;
    std::shared_ptr<CScriptBudgets> m_budgets;
    std::unique_ptr<CASEngine> m_engine;
    int m_begun = 0;
    int m_ended = 0;
};

// Each way script code runs outside the runs: the first destructor that starts is stopped at the
// budget's time and told once (as the run's abort when it ran in one), and the destructors after it
// end at their first line. The thread's work stays far below what the destructors would take.
TEST_F(ScriptTeardown, DestructorsRunOnTheSkinsTimeAndStopAtItOnce) {
    const std::string told = "E: Error: script aborted: it ran longer than 50 ms in teardown.as(1:";
    const std::string atTeardown = "it ran as the skin's scripts were released, and no script runs after it";
    const struct {
        const char *name;
        std::string module;
        // Run before the engine goes; empty for none.
        const char *action;
        // A collection asked for after the action.
        bool collect;
        int begun;
        // Whether the abort is the teardown's.
        bool toldAtTeardown;
    } cases[] = {
        {"three globals, at the module's discard", kLongDestructor + "A a; A b; A c;", "", false, 1, true},
        {"objects in cycles, at the teardown's collection", kLongDestructor, "MakeCycle(); MakeCycle();", false, 1,
         true},
        {"objects in cycles, at a collection asked for", kLongDestructor, "MakeCycle(); MakeCycle();", true, 1, false},
        // The collection after a run stopped for its time is the run's: its destructors end at once.
        {"objects in cycles left by a run stopped for its time", kLongDestructor,
         "MakeCycle(); MakeCycle(); uint k = 0; while (true) k++;", false, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        NewBudgets();
        m_begun = m_ended = 0;
        Load(c.module);
        const auto workAtStart = Wexel::System::ThreadProcessorTime();
        if (*c.action)
            Run(c.action);
        if (c.collect)
            m_engine->GarbageCollectFull();
        m_engine->Destroy();
        EXPECT_LT(Wexel::System::ThreadProcessorTime() - workAtStart, std::chrono::milliseconds(1000));
        EXPECT_EQ(c.begun, m_begun);
        EXPECT_EQ(0, m_ended);
        EXPECT_EQ(1, Count("script aborted")) << Messages();
        EXPECT_EQ(c.begun == 0 ? 0 : 1, Count(told)) << Messages();
        EXPECT_EQ(c.toldAtTeardown ? 1 : 0, Count(atTeardown)) << Messages();
        m_engine.reset();
        EXPECT_EQ(c.begun, m_begun) << "a destructor ran after the teardown";
    }
}

// The library's own teardown of a long chain of objects (a linked list a global's initialiser made
// in a fraction of its budget) takes the thread no longer than a run's budget and a half.
TEST_F(ScriptTeardown, AChainOfObjectsIsReleasedWithinTheRunsTime) {
    m_budgets->time.SetMilliseconds(1000);
    Load("class N { N@ next; }\n"
         "N@ Make(int count) { N@ head; for (int i = 0; i < count; ++i) { N n; @n.next = head; @head = n; } "
         "return head; }\n"
         "N@ head = Make(40000);\n");
    const auto workAtStart = Wexel::System::ThreadProcessorTime();
    m_engine->Destroy();
    EXPECT_LT(Wexel::System::ThreadProcessorTime() - workAtStart, std::chrono::milliseconds(1500));
}

// A destructor's memory is the skin's: past the budget it is refused (told once), and the teardown
// goes on and frees everything.
TEST_F(ScriptTeardown, WhatADestructorAllocatesCountsTowardTheBudget) {
    m_budgets->time.SetMilliseconds(60000);
    m_budgets->memory->SetLimit(std::size_t(32) << 20);
    Load("class A { ~A() { begun += 1; array<int> big(100000000); ended += 1; } }\nA a; A b;\n");
    m_engine->Destroy();
    EXPECT_EQ(0, m_ended);
    EXPECT_EQ(1, Count("E: Error: script refused memory: the skin's scripts may hold 32 MB")) << Messages();
    EXPECT_LE(m_budgets->memory->GetBytes(), kKeptByTheLoad);
}

// Loading a skin's scripts and tearing them down a hundred times leaves the memory budget (which
// counts everything the engines and their scripts allocate) where the first teardown left it: nothing
// a teardown or a run stopped for its time leaves behind stays, an object a destructor keeps in a
// global (resurrected) included.
TEST_F(ScriptTeardown, AHundredReloadsLeaveTheMemoryBudgetLevel) {
    m_budgets->time.SetMilliseconds(60000);
    const struct {
        const char *name;
        std::string module;
        const char *action;
    } shapes[] = {
        {"objects in cycles, in arrays and in an any",
         "class N { N@ self; array<N@> others; array<int> some(1000); }\n"
         "void Make() { N n; @n.self = n; n.others.insertLast(n); any a(@n); n.others.insertLast(N()); }\n",
         "Make(); Make();"},
        {"objects in cycles left by a run stopped for its time",
         "class N { N@ self; array<int> big(100000); }\n"
         "void Make() { N n; @n.self = n; }\n",
         "for (int i = 0; i < 10; ++i) Make(); uint k = 0; while (true) k++;"},
        {"an object resurrected into a global at the teardown",
         "A@ back;\nclass A { array<int> big(1000000); ~A() { @back = this; } }\nA a;\n", ""},
    };
    for (const auto &shape : shapes) {
        SCOPED_TRACE(shape.name);
        NewBudgets();
        std::size_t first = 0;
        for (int load = 0; load < 100; ++load) {
            m_budgets->time.SetMilliseconds(60000);
            Load(shape.module);
            m_budgets->time.SetMilliseconds(50);
            if (*shape.action)
                Run(shape.action);
            m_engine.reset();
            if (load == 0)
                first = m_budgets->memory->GetBytes();
            ASSERT_LE(m_budgets->memory->GetBytes(), first + kKeptByTheLoad) << load << "\n" << Messages();
        }
        EXPECT_LE(first, kKeptByTheLoad);
    }
}

} // namespace ScriptTeardownTest
