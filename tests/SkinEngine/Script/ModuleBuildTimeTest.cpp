// The build of a skin's module within its run's time: the library's compile stops at the run's time
// whatever the text's shape, and what a build made goes in time linear in it, so that neither a
// hostile text's build nor its teardown holds the calling thread past its time, while a text whose
// build fits the run's time is built, whatever else the machine does; global variables initialised
// past the compile's deadline.
#include "Wexel/SkinEngine/Script/ASEngine.h"
#include "Wexel/Core/System/Sync/ThreadProcessorTime.h"

#include "SkinEngine/Support/SkinTestSupport.h"
#include "SkinEngine/Support/SlowCompileTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace ModuleBuildTimeTest {

using SkinTest::CLog;
using Wexel::AngelScriptEngine::CASEngine;
using Wexel::AngelScriptEngine::CScriptBudgets;
using Wexel::AngelScriptEngine::IASScript;

constexpr int kBudget = 200;
const std::string kRefusedForTime =
    "W: Warning: scripts not compiled: the skin's scripts took longer than 200 ms to load";

// A skin's engine on the budgets given, or on its own.
struct CSkinEngine {
    explicit CSkinEngine(std::shared_ptr<CScriptBudgets> budgets = nullptr) : engine(std::move(budgets)) {
        EXPECT_TRUE(engine.Initialize(&log));
        engine.GetTimeBudget().SetMilliseconds(kBudget);
        engine.GetTimeBudget().SetShareMilliseconds(1000);
        engine.GetEngine()->RegisterGlobalProperty("double result", &result);
    }
    // Loads the text as the module's one section and builds it; true when the build did not fail.
    bool Load(const std::string &text) {
        return engine.AddScriptSection("shape.as", text.c_str(), &log) && engine.Build(&log);
    }
    // The value the script leaves in "result", or -1 when it does not compile or run.
    double Result(const char *script) {
        result = -1;
        std::unique_ptr<IASScript> compiled(engine.CompileScript(script, &log, "test", 0));
        if (!compiled || !compiled->Execute(&log))
            return -1;
        return result;
    }
    std::string Messages() const {
        std::string all;
        for (const std::string &entry : log.Entries())
            all += entry + "\n";
        return all;
    }

    CLog log;
    double result = 0;
    CASEngine engine;
};

const std::string kProbe = "\ndouble Probe() { return 7; }\n";

// A hostile text of each shape at the size bounds: its build passes its share of the run's time and
// stops there, or ends within it, the load and the engine's teardown taking the calling thread's time
// within the run's budget. The same shapes, small, build and run. (The work is the thread's processor time.)
TEST(ModuleBuildTime, ATextWhoseBuildOrTeardownPassesTheRunsTimeIsNotBuilt) {
    using namespace SkinTest;
    const std::string mixinMethods = "void f#() {}";
    const std::string mixinProperties = "int p#;";
    const struct {
        const char *name;
        std::string hostile;
        std::string benign;
    } cases[] = {
        {"an interface chain", InterfaceChain(250), InterfaceChain(5)},
        {"classes derived from the next", ClassesDerivedFromTheNext(CASEngine::kMaxModuleTextBytes),
         ClassesDerivedFromTheNext(200)},
        {"classes overriding their bases' methods", OverridingClasses(600), OverridingClasses(5)},
        {"a mixin of many methods in many classes", MixinIncludedByClasses(250, 250, mixinMethods),
         MixinIncludedByClasses(5, 5, mixinMethods)},
        {"a mixin of many properties in many classes", MixinIncludedByClasses(100, 1000, mixinProperties),
         MixinIncludedByClasses(5, 5, mixinProperties)},
        {"arrays of handles of many classes", HandleArraysOfClasses(CASEngine::kMaxModuleTextBytes),
         HandleArraysOfClasses(200)},
        {"a mixin of 120 methods in 120 classes", MixinIncludedByClasses(120, 120, mixinMethods),
         MixinIncludedByClasses(5, 5, mixinMethods)},
    };
    for (const auto &c : cases) {
        ASSERT_LE(c.hostile.size(), CASEngine::kMaxModuleTextBytes) << c.name;
        {
            CSkinEngine skin;
            const auto workAtStart = Wexel::System::ThreadProcessorTime();
            EXPECT_TRUE(skin.Load(c.hostile)) << c.name << "\n" << skin.Messages();
            skin.engine.Destroy();
            const auto work = Wexel::System::ThreadProcessorTime() - workAtStart;
            EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(work).count(), kBudget + 300) << c.name;
            // Refused for its time with one line, or built within it where the library's walks
            // over the shape are quick enough (an interface chain builds and goes well within it).
            const std::vector<std::string> entries = skin.log.Entries();
            EXPECT_TRUE(entries.empty() || entries == std::vector<std::string>{kRefusedForTime})
                << c.name << "\n" << skin.Messages();
        }
        CSkinEngine skin;
        EXPECT_TRUE(skin.Load(c.benign + kProbe)) << c.name << "\n" << skin.Messages();
        EXPECT_EQ(7, skin.Result("result = Probe();")) << c.name << "\n" << skin.Messages();
    }
}

// A text whose build takes most of the run's time is built and its scripts run: the build is judged
// on the calling thread's own work, to which neither a guard that costs as much again nor the
// machine's load adds (a mixin of 150 methods in 150 classes was refused when a trial of it on
// another thread had to end within half the run's time, and on a busy machine). The run's budget
// is made five halves of the least work that the library's own build and discard of the text took
// in three tries on this machine, in the skin's engine: the build has three quarters of it, and a
// busy machine's shared cores make one build's processor time vary by a third and more.
TEST(ModuleBuildTime, ATextWhoseBuildFitsTheRunsTimeIsBuilt) {
    const std::string text = SkinTest::MixinIncludedByClasses(150, 150, "void f#() {}") + kProbe;
    CSkinEngine skin;
    std::chrono::nanoseconds least = std::chrono::hours(1);
    for (int i = 0; i < 3; ++i) {
        const auto workAtStart = Wexel::System::ThreadProcessorTime();
        CScriptBuilder builder;
        ASSERT_GE(builder.StartNewModule(skin.engine.GetEngine(), "measured"), 0);
        ASSERT_GE(builder.AddSectionFromMemory("shape.as", text.c_str()), 0);
        ASSERT_GE(builder.BuildModule(), 0);
        ASSERT_GE(skin.engine.GetEngine()->DiscardModule("measured"), 0);
        least = std::min(least, Wexel::System::ThreadProcessorTime() - workAtStart);
    }
    const int budget = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(least * 5 / 2).count());
    skin.engine.GetTimeBudget().SetMilliseconds(budget + 20);
    EXPECT_TRUE(skin.Load(text)) << skin.Messages();
    EXPECT_EQ(7, skin.Result("result = Probe();")) << budget << " ms\n" << skin.Messages();
    EXPECT_TRUE(skin.log.Entries().empty()) << skin.Messages();
}

// The global variables' initialisers run after the compile's deadline is given back: once the run
// has passed its time while they work, every lookup of a type by its declaration still finds it
// (split makes an array<string>), and the run ends as an abort, not as a failed lookup.
TEST(ModuleBuildTime, GlobalInitialisersFindTypesAfterTheRunsTimePassed) {
    static bool timePassed;
    timePassed = false;
    CSkinEngine skin;
    // The compile of the splits fits the run's time on a busy machine.
    skin.engine.GetTimeBudget().SetMilliseconds(2000);
    skin.engine.GetTimeBudget().SetClock(
        [] { return std::chrono::steady_clock::now() + (timePassed ? std::chrono::hours(1) : std::chrono::hours(0)); });
    skin.engine.GetEngine()->RegisterGlobalFunction("void passTime()",
                                                    asFUNCTIONPR([] { timePassed = true; }, (), void), asCALL_CDECL);
    std::string splits;
    for (int i = 0; i < 2000; ++i)
        splits += "n += \"a,b\".split(\",\").length();\n";
    const std::string text = "uint Splits() { passTime(); uint n = 0;\n" + splits + "return n; }\nuint n = Splits();\n";
    skin.Load(text);
    EXPECT_FALSE(skin.log.Contains("Exception")) << skin.Messages();
    EXPECT_TRUE(skin.log.Contains("Error: script aborted: it held its thread longer than")) << skin.Messages();
    timePassed = false;
    CSkinEngine after;
    EXPECT_TRUE(after.Load(kProbe));
    EXPECT_EQ(2, after.Result("result = \"a,b\".split(\",\").length();")) << after.Messages();
}

} // namespace ModuleBuildTimeTest
