// Runs a fuzzed skin script in a skin script engine over a few skin objects (parameters, a group of
// them, a string and an action): the text is a script section of the skin, then a script command
// whose "this" is a parameter, compiled and run on a short time budget; then the engine is
// disconnected and the command run again. A script may fail to compile, throw or be aborted (for
// its time, or its memory past the engine's budget), never crash the host, hang it or take its
// memory, and no compile, nor the teardown of what it compiled, holds the thread past its run's time,
// whatever the shape of the text (its work on the thread's processor time, with a wide margin for the
// sanitizers; one past it aborts, which saves the input). The native build of the script library keeps its internal
// assertions, and a few wrong operands stop it on one (the run saves the input); the plug-in's own
// build of the library has none, and ScriptEngine.WrongOperandsFailToCompile checks such texts
// under Wine, where they only fail to compile.

#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/DataModel/DynamicObjectBuilders.h"
#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/DataModel/Objects/CaptureParam.h"
#include "Wexel/DataModel/Objects/CaptureString.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/Script/ASAppScriptEngine.h"
#include "Wexel/Core/System/Sync/ThreadProcessorTime.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

using namespace Wexel;
using namespace Wexel::DataModel::Objects;

namespace {

class CSilentLog : public Core::IMessageLog {
public:
    void AddMessage(int, const char *, uint32_t) override {}
};

void AddParam(AppEngine::CAppObjectsDictionary &dictionary, const char *id) {
    auto *param = new CCaptureParam();
    param->GetInfoRecord().SetMax(10);
    dictionary.Add(id, Runtime::MakeDynamicObject(static_cast<ICaptureParam *>(param), 1), 1);
}

constexpr std::chrono::milliseconds kRunBudget(20);
constexpr std::chrono::milliseconds kWorkMargin(1000);

// Does what is given; aborts when its work went past a run's time and the margin.
template <class Work> void WithinTime(const char *what, Work work) {
    const std::chrono::nanoseconds start = System::ThreadProcessorTime();
    work();
    const std::chrono::nanoseconds spent = System::ThreadProcessorTime() - start;
    if (spent > kRunBudget + kWorkMargin) {
        std::fprintf(stderr, "fuzz: %s held the thread %lld ms past a run's time of %lld ms\n", what,
                     static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(spent).count()),
                     static_cast<long long>(kRunBudget.count()));
        std::abort();
    }
}

// Compiles the engine's pending scripts, a run on its time budget.
void CompileWithinTime(AppEngineAngelScript::CASAppScriptEngine &engine, Core::IMessageLog &log) {
    WithinTime("a compile", [&] { engine.CompileScripts(&log); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    CSilentLog log;
    AppEngine::CAppObjectsDictionary dictionary;
    AddParam(dictionary, "gain");
    AddParam(dictionary, "dsp.mix");
    AddParam(dictionary, "dsp.drive");
    dictionary.Add("name", Runtime::MakeDynamicObject(static_cast<ICaptureString *>(new CCaptureString("x")), 1), 1);
    dictionary.Add("go", Runtime::MakeDynamicObject(static_cast<IConstAction *>(new CAction()), 1), 1);
    std::unique_ptr<Core::ICommand> command;
    {
        AppEngineAngelScript::CASAppScriptEngine engine;
        if (!engine.Initialize())
            return 0;
        // A case takes at most a few runs of 20 ms and holds at most 32 MB.
        engine.GetEngine().GetTimeBudget().SetMilliseconds(static_cast<int>(kRunBudget.count()));
        engine.GetEngine().GetMemoryBudget().SetLimit(std::size_t(32) << 20);
        engine.PreCompileScriptModel(dictionary);
        engine.BuildScriptModel(dictionary);
        engine.AddScriptSection("fuzz.as", text.c_str(), &log);
        CompileWithinTime(engine, log);
        command.reset(engine.CreateScriptCommand(text.c_str(), "gain", "fuzz.xml", 1));
        CompileWithinTime(engine, log);
        command->Execute();
        WithinTime("a teardown", [&] { engine.Disconnect(); });
        command->Execute();
    }
    command->Execute();
    return 0;
}
