#pragma once

#include "Wexel/Math/RandomGenerator.h"
#include "Wexel/SkinEngine/Script/ASScript.h"
#include "Wexel/SkinEngine/Script/ScriptBudgets.h"
#include "Wexel/SkinEngine/Script/ScriptLibrary.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace Wexel::Core {
class IMessageLog;
}

namespace Wexel::AngelScriptEngine {

class CASBytecode;

// One AngelScript engine for one skin: its options, the add-ons and global functions of the skin
// language, one module built from script sections, one context in which every script runs, and
// the routing of compiler messages and script exceptions to a message log.
//
// Skin scripts are downloads: they get no file access (no file add-on; an "#include" reads only
// files of the including file's own folder and below), and they run on budgets: a run past its
// time is aborted and that script does not run again until the engine is made anew (the skin is
// reloaded); the engine's scripts together take at most a share of each second, runs beyond it
// being skipped; and everything the engine and its scripts allocate counts toward one memory
// budget, past which a script's request is refused with the exception "Out of memory". The share
// and the memory budget may be shared with the engines of other skins (a skin's sub-skins).
//
// Every operation that takes a message log makes it the current log until it returns; a null log
// leaves the current one. Without a current log messages are dropped (print writes to the
// standard output), except what the budgets did, which goes to the report log (the skin's log),
// once of each kind, or else to the standard error output.
class CASEngine {
public:
    // Registers a script binding under a namespace name, for RequestNamespace: once per engine,
    // on the first request of the name. For the libraries that offer bindings (drawing, OpenGL).
    using NamespaceBinding = void (*)(asIScriptEngine &engine);
    static void RegisterNamespaceBinding(const char *name, NamespaceBinding binding);

    // Engines given the same budgets share them; without, the engine has budgets of its own.
    explicit CASEngine(std::shared_ptr<CScriptBudgets> budgets = nullptr);
    CASEngine(const CASEngine &) = delete;
    CASEngine &operator=(const CASEngine &) = delete;
    virtual ~CASEngine();

    // Destroys what exists, then builds a new engine; false when a step fails (what was made
    // stays until the next Destroy).
    bool Initialize(Core::IMessageLog *log);
    // Releases the context and the engine and forgets the module and the requested namespaces.
    // Every script compiled by the engine must be deleted first, or by release, which the teardown
    // calls first. Safe to repeat. The destructors the teardown runs are a run on the budgets,
    // nested in the one in progress if any: one past its time is stopped and told once, and no
    // script runs after it.
    void Destroy(const std::function<void()> &release = nullptr);

    void SetMessageLog(Core::IMessageLog *log) { m_log = log; }
    Core::IMessageLog *GetMessageLog() const { return m_log; }
    // The log of what the budgets did while no log is current, for every engine sharing them; it
    // must outlive the engines' runs.
    void SetReportLog(Core::IMessageLog *log) { m_reportLog = log; }
    asIScriptEngine *GetEngine() const { return m_engine; }
    CScriptTimeBudget &GetTimeBudget() { return m_budget; }
    CScriptMemoryBudget &GetMemoryBudget() { return *m_memory; }
    const CScriptBudgets &GetBudgets() const { return *m_budgets; }

    // Starts the default module when there is none yet.
    bool EnsureModule();
    // Adds the file as a section named after its path (once: a file already added gives true).
    bool AddScriptFile(const char *path, Core::IMessageLog *log);
    // A section whose name was added before is skipped and gives true.
    bool AddScriptSection(const char *sectionName, const char *text, Core::IMessageLog *log);
    // The build is a run, and its compile stops at three quarters of the run's time
    // (CScriptCompileDeadline) whatever the text's shape, the run then past its time: what a build
    // made goes in less work than it took, within the rest. A text stopped there leaves the
    // module's scripts out with a warning (true: the rest of the skin loads). The module's global
    // variables are initialised after the compile, in the same run. Memory refused in the build is
    // told there.
    bool Build(Core::IMessageLog *log);
    // A local script: the text compiled as the body of a function that sees the module's
    // declarations. The caller owns the result; null when it does not compile. Messages place the
    // text's first line at line + 1 of the section.
    // A text past the bounds of a compile (kMaxCompiledTextBytes, kMaxScriptLocals) is refused
    // with a warning, and refused is set; so is a compile stopped at the run's time (every compile
    // is one, see CScriptCompileDeadline), told once per run.
    IASScript *CompileScript(const char *text, Core::IMessageLog *log, const char *sectionName, int line,
                             bool *refused = nullptr);
    IASScript *CompileExpression(const char *text, int returnTypeId, Core::IMessageLog *log);
    // The binding registered under the name, registered on this engine at its first request;
    // false for a name without binding, or without an engine.
    bool RequestNamespace(const char *name);

    // A collection is a run on the budgets (nested in the one in progress, if any).
    virtual void GarbageCollectStep();
    virtual void GarbageCollectFull();

    // The longest text that exec, compile, eval and compileEval compile: a compile stops at its
    // run's time whatever the text (CScriptCompileDeadline), and the bound keeps the memory of a
    // compile small. A longer text is refused with a script exception ("exec: text longer than
    // 16384 bytes"); the time a compile takes counts toward the run's.
    // The same bound holds for every local script (a script action's, a trigger's, a hook's, a
    // render script), and a function that declares more than kMaxScriptLocals names is refused.
    static constexpr std::size_t kMaxCompiledTextBytes = std::size_t(1) << 14;
    // The most text that the sections of one engine's module (files, sections and what they
    // include) hold together. A section that would pass it is left out with a warning, and the rest
    // of the skin loads.
    static constexpr std::size_t kMaxModuleTextBytes = std::size_t(1) << 16;

    // While a load compiles its scripts in a run of its own: true once the run has passed its
    // time, telling it once (to the log given, or the report log); what is left is not compiled.
    bool IsPastCompileTime(Core::IMessageLog *log);

    // The wrapper of a script library's engine made by Initialize; null for another.
    static CASEngine *Of(const asIScriptEngine &engine);
    // When the run in progress has passed its time: aborts the context (told once per run) and
    // gives true. For the engine's own functions that work long (CScriptDeadline).
    bool StopIfPastTime(asIScriptContext &context);

    // Runs a prepared-to-be function in the engine's context (nested in a running script when
    // the context is running one) on the budgets; gives the context's result, asEXECUTION_ABORTED
    // without running for a script stopped for time or while the scripts are over their share.
    int Run(asIScriptFunction &function, void *result, int typeId);

private:
    class CASScript;
    class CLogScope;
    friend class CASBytecode;

    static void OnMessage(const asSMessageInfo *message, void *engine);
    static void OnException(asIScriptContext *context, void *engine);
    static void OnLine(asIScriptContext *context, void *engine);
    static asIScriptContext *OnRequestContext(asIScriptEngine *engine, void *wrapper);
    static void OnReturnContext(asIScriptEngine *engine, asIScriptContext *context, void *wrapper);
    static int OnInclude(const char *include, const char *from, CScriptBuilder *builder, void *wrapper);

    // False, telling the report log once, when an outermost run of the function may not start.
    bool MayStart(asIScriptFunction &function);
    // At the end of an outermost run, still inside it: what an unfinished run or a full budget left
    // behind is collected (its destructors are the run's), and a script that ran past its time is
    // stopped.
    void EndOutermostRun(asIScriptFunction &function, int outcome);
    // A collection of garbage as a run of the scripts (see GarbageCollectFull).
    void CollectGarbage(asDWORD flags);
    // Discards the module, collects its garbage and shuts the library's engine down (see Destroy).
    void TearDown(const std::function<void()> &release);
    // Ends the run that the context is in, whole: the scripts that ran it through exec, eval or a
    // host call end with it, at their next line, and none starts before the outermost run is over.
    void EndWholeRun(asIScriptContext &context);
    void ReportAbort(asIScriptContext &context);
    void Report(int type, const std::string &text);
    // A message of the budgets: to the current log, else the report log, else the standard error.
    void ReportBudget(int type, const std::string &text);
    // A script refused memory: an exception where it asked, told to the current log, and the
    // refusal, told once.
    void ReportMemoryRefused(const char *section, int row, int column);
    bool RegisterGlobalFunctions();
    // Why a local script's text may not be compiled, or empty when it may.
    static std::string LocalScriptRefusal(const char *text);
    // False, with a script exception that names the function and why, for a text past the bounds
    // of a compile: the text too long or declaring too many names, or what is compiled of it (an
    // expression's wrapping) nested too deep.
    static bool IsCompilableText(const char *function, const std::string &text, const std::string &compiled);
    // What the bounds refused: to the report log when there is one (the skin's), else to the
    // current log, else to the standard error.
    void ReportRefusal(const std::string &text);
    // After a compile inside a run: true when the compile took the run past its time, which then
    // ends as an abort.
    bool StoppedAfterCompile();
    // A local script compiled against the module on the run's deadline (CScriptCompileDeadline);
    // null when it does not compile, or when it was stopped for time, which sets stopped.
    asIScriptFunction *CompileOnDeadline(const char *text, int returnTypeId, const char *sectionName, int line,
                                         bool *stopped = nullptr);
    // A compile stopped for time: told once per run (a warning: a load's, or the compile's of a
    // script that compiles, exec and the others), and the script's run ends with it.
    void ReportCompileStopped(const char *sectionName, int row);
    // What a load whose compiles stopped at its time says.
    std::string LoadTimeRefusal() const;
    bool AddSectionText(const char *sectionName, const char *text);
    // False, with a message at the text's first row, when the text nests deeper than the compiler
    // may descend.
    bool IsNestingWithinLimit(const char *text, const char *sectionName, int line);
    asIScriptContext *CreateGuardedContext();

    // The skin language's global functions.
    void Print(const std::string &text);
    double Rand(double min, double max);
    bool Exec(const std::string &text);
    bool ExecBytecode(const CASBytecode &bytecode);
    CASBytecode *Compile(const std::string &text);
    CScriptAny *Eval(const std::string &text);
    CScriptAny *EvalBytecode(const CASBytecode &bytecode);
    CASBytecode *CompileEval(const std::string &text);

    asIScriptEngine *m_engine = nullptr;
    asIScriptContext *m_context = nullptr;
    asIScriptModule *m_module = nullptr;
    std::unique_ptr<CScriptBuilder> m_builder;
    Core::IMessageLog *m_log = nullptr;
    std::set<std::string> m_requestedNamespaces;
    int m_anyHandleTypeId = 0;
    // The text of the module's sections so far.
    std::size_t m_moduleBytes = 0;
    // The budgets and what they told, shared with the skin's other engines unless made here.
    const bool m_ownsBudgets;
    const std::shared_ptr<CScriptBudgets> m_budgets;
    CScriptTimeBudget &m_budget;
    CScriptMemoryBudget *const m_memory;
    Core::IMessageLog *&m_reportLog;
    bool &m_toldSkipped;
    bool &m_toldMemoryRefused;
    bool &m_toldMemoryExceeded;
    // The scripts aborted for time, each with a reference.
    std::set<asIScriptFunction *> m_stopped;
    // A budget or an exception that no script may catch ends the run in progress.
    bool m_endingRun = false;
    // While Destroy runs the scripts' last code.
    bool m_tearingDown = false;
    Math::CRandomGenerator m_random;
};

} // namespace Wexel::AngelScriptEngine
