/*
 * Runs a skin's AngelScript code within limits of time, memory, nesting and text size. Initialize
 * sets up the engine and the script interface, files and sections are then gathered into one
 * module, and Build compiles it. Local texts and expressions are compiled against that module, by
 * the host or by a script through exec, compile and eval, and Run executes them. Run and the line
 * and exception callbacks share m_endingRun, with which a limit hit in a nested run ends the runs
 * around it too. Destroy lets the scripts' last destructors run before the engine goes.
 */
#include "Wexel/SkinEngine/Script/ASEngine.h"

#include "Wexel/Core/Containers/ConfinedPath.h"
#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/SkinEngine/Model/TextFile.h"
#include "Wexel/SkinEngine/Model/UnaskedDialogs.h"
#include "Wexel/SkinEngine/Script/ASBytecode.h"
#include "Wexel/SkinEngine/Script/LocalScript.h"
#include "Wexel/SkinEngine/Script/ScriptCompileDeadline.h"
#include "Wexel/SkinEngine/Script/ScriptArraySort.h"
#include "Wexel/SkinEngine/Script/ScriptLocals.h"
#include "Wexel/SkinEngine/Script/ScriptNesting.h"
#include "Wexel/SkinEngine/Script/ScriptString.h"
#include "Wexel/SkinEngine/Script/ScriptStringUtilities.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace Wexel::AngelScriptEngine {

namespace {

// Limits of a run: script calls nested in each other, the context's stack, and application
// calls that run scripts again (exec from exec), each of which takes the host thread's stack.
constexpr int kMaxCallStack = 4000;
// The stack bound is in bytes: 4 << 20 is 4194304, or 4 MiB for one context.
constexpr int kMaxStackBytes = 4 << 20;
constexpr int kMaxNestedRuns = 32;
// The user data of the script library's engine under which it keeps its wrapper.
constexpr asPWORD kWrapperUserData = 0x57784153;
// The percentage of its run's time that a module's build may take: a build stopped there discards
// what it made in the rest, within the bound of the window's silence (the discard takes less work
// than the build that made it, but the template instances a build makes early go whole: up to
// 0.6 s under Wine for the 1600 of a module's text at its bound).
constexpr int kBuildSharePercent = 75;

// The map is created at the first call, so a binding registered while another source file's static
// objects are being constructed still finds it ready.
std::map<std::string, CASEngine::NamespaceBinding> &NamespaceBindings() {
    static std::map<std::string, CASEngine::NamespaceBinding> bindings;
    return bindings;
}

// The place of a message: " in <section>(<row>:<column>)", or nothing without a section.
std::string Place(const char *section, int row, int column) {
    // For section "main.as", row 3 and column 7 the result is " in main.as(3:7)". Callers append
    // it without a check, since a null or empty section adds nothing to their message.
    if (!section || !*section)
        return std::string();
    return std::string(" in ") + section + "(" + std::to_string(row) + ":" + std::to_string(column) + ")";
}

// Why a text may not be compiled for its nesting, or empty when it may.
std::string NestingRefusal(const char *text) {
    // Returns a phrase without severity or place. IsNestingWithinLimit puts it in a log message,
    // while IsCompilableText puts it in a script exception.
    const EScriptNesting nesting = MeasureScriptNesting(text);
    if (nesting == EScriptNesting::kWithinLimit)
        return std::string();
    const char *what = nesting == EScriptNesting::kBrackets ? "brackets" : "statements and expressions";
    return std::string(what) + " nested more than " + std::to_string(kMaxScriptNesting) + " deep";
}

// Whole mebibytes, for messages.
std::string Mebibytes(std::size_t bytes) {
    // The shift rounds down: 67108864 bytes read as "64 MB", and 1.5 MiB would read as "1 MB".
    return std::to_string(bytes >> 20) + " MB";
}

// The folder part of a path, separator included ("" for a bare name).
std::string FolderOf(const char *path) {
    const std::string text(path ? path : "");
    // Both separators count, as paths may mix them: "skins/a\main.as" gives "skins/a\". Keeping
    // the separator lets OnInclude append the included name directly.
    const std::size_t end = text.find_last_of("/\\");
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// An include names a file of the including file's folder or below: relative, without "..".
bool IsConfinedInclude(const std::string &include) {
    // A colon is refused wherever it stands, which rules out drive letters such as "C:x.as" that
    // would otherwise pass as relative.
    if (include.empty() || include[0] == '/' || include[0] == '\\' || include.find(':') != std::string::npos)
        return false;
    std::size_t start = 0;
    // Whole parts are compared, split at either separator: "lib/../x.as" yields "lib" and then
    // "..", and is refused, while "a..b.as" is a single part and passes.
    while (start <= include.size()) {
        const std::size_t end = include.find_first_of("/\\", start);
        const std::string part = include.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..")
            return false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return true;
}

} // namespace

// Makes a call's log the current one for its duration.
class CASEngine::CLogScope {
public:
    // The previous log is saved even when the given one is null, so the destructor can restore it
    // unconditionally. A null log keeps the current one, so a nested call without its own log
    // reports to that of the call around it.
    CLogScope(CASEngine &engine, Core::IMessageLog *log) : m_engine(engine), m_previous(engine.m_log) {
        if (log)
            m_engine.m_log = log;
    }
    CLogScope(const CLogScope &) = delete;
    CLogScope &operator=(const CLogScope &) = delete;
    ~CLogScope() { m_engine.m_log = m_previous; }

private:
    CASEngine &m_engine;
    Core::IMessageLog *m_previous;
};

// A compiled local script of this engine.
class CASEngine::CASScript : public virtual IASScript {
public:
    // Takes over the caller's reference to the function without an AddRef; the destructor gives it
    // back. The engine is held by reference, so a script must be deleted before its CASEngine.
    CASScript(CASEngine &engine, asIScriptFunction *function) : m_engine(engine), m_function(function) {}
    CASScript(const CASScript &) = delete;
    CASScript &operator=(const CASScript &) = delete;
    ~CASScript() override {
        if (m_function)
            m_function->Release();
    }

    // Gives true just for a run that reached its end. An exception, an abort and a function that
    // was not allowed to start all give false.
    bool Execute(Core::IMessageLog *log) override {
        CLogScope scope(m_engine, log);
        if (!m_function || !m_engine.m_context)
            return false;
        return m_engine.Run(*m_function, nullptr, 0) == asEXECUTION_FINISHED;
    }

    bool ExecuteWithResult(void *result, int typeId, Core::IMessageLog *log) override {
        CLogScope scope(m_engine, log);
        if (!m_function || !m_engine.m_context)
            return false;
        // The caller's type must be exactly the function's return type, or the bytes behind result
        // would be written as another type. Type id 0 is the library's void and has no value to
        // copy.
        const bool sameType = typeId != 0 && typeId == m_function->GetReturnTypeId();
        // On a type mismatch the script still runs, for its effects, but nothing is written to
        // result and the call gives false.
        const int run = m_engine.Run(*m_function, sameType ? result : nullptr, sameType ? typeId : 0);
        return run == asEXECUTION_FINISHED && sameType && result;
    }

private:
    CASEngine &m_engine;
    asIScriptFunction *m_function;
};

// A second registration under the same name replaces the first. Engines that have already applied
// the earlier binding keep it, because RequestNamespace applies a name once per engine.
void CASEngine::RegisterNamespaceBinding(const char *name, NamespaceBinding binding) {
    if (name && binding)
        NamespaceBindings()[name] = binding;
}

// Members are initialised in the order of their declaration, so m_ownsBudgets must stay declared
// before m_budgets: once the argument has been moved from, it is null and would look like an
// engine with budgets of its own. The members taken from m_budgets have to follow it for the same
// reason.
CASEngine::CASEngine(std::shared_ptr<CScriptBudgets> budgets)
    : m_ownsBudgets(!budgets), m_budgets(budgets ? std::move(budgets) : std::make_shared<CScriptBudgets>()),
      m_budget(m_budgets->time), m_memory(m_budgets->memory), m_reportLog(m_budgets->reportLog),
      m_toldSkipped(m_budgets->toldSkipped), m_toldMemoryRefused(m_budgets->toldMemoryRefused),
      m_toldMemoryExceeded(m_budgets->toldMemoryExceeded) {}

CASEngine::~CASEngine() {
    Destroy();
}

// Can be called again on a live engine, since it starts by destroying what is there. After a
// failure the half-made engine stays in m_engine until the next Initialize or Destroy takes it
// down.
bool CASEngine::Initialize(Core::IMessageLog *log) {
    CLogScope scope(*this, log);
    Destroy();
    // The memory functions go in before the calls below make the library allocate.
    InstallScriptMemoryFunctions();
    static std::once_flag prepared;
    // The library's thread support is process-wide, while engines come and go. It is therefore
    // prepared once, however many engines are made, and undone at process exit.
    std::call_once(prepared, [] {
        asPrepareMultithread();
        std::atexit([] { asUnprepareMultithread(); });
    });
    CScriptMemoryBudget::CScope memory(m_memory);
    m_engine = asCreateScriptEngine(ANGELSCRIPT_VERSION);
    if (!m_engine)
        return false;
    // Lets Of find this wrapper again from a bare library engine.
    m_engine->SetUserData(this, kWrapperUserData);
    // Set before the registrations below, so that the library's complaints about a faulty
    // declaration reach the log through OnMessage.
    if (m_engine->SetMessageCallback(asFUNCTION(OnMessage), this, asCALL_CDECL) < 0)
        return false;
    // With automatic collection off, destructors of cyclic garbage do not start in the middle of
    // arbitrary script code. They run from CollectGarbage and TearDown, which put them under a
    // deadline.
    m_engine->SetEngineProperty(asEP_AUTO_GARBAGE_COLLECT, false);
    m_engine->SetEngineProperty(asEP_ALLOW_UNSAFE_REFERENCES, true);
    m_engine->SetEngineProperty(asEP_BUILD_WITHOUT_LINE_CUES, true);
    m_engine->SetEngineProperty(asEP_OPTIMIZE_BYTECODE, true);
    // Build initialises them past the compile's deadline.
    m_engine->SetEngineProperty(asEP_INIT_GLOBAL_VARS_AFTER_BUILD, false);
    // Makes 'a' in a script the number 97 instead of a string. The result is kept and checked
    // below because script texts would change their meaning without this setting.
    const int characterLiterals = m_engine->SetEngineProperty(asEP_USE_CHARACTER_LITERALS, true);
    m_engine->SetEngineProperty(asEP_MAX_CALL_STACK_SIZE, kMaxCallStack);
    m_engine->SetEngineProperty(asEP_MAX_STACK_SIZE, kMaxStackBytes);
    m_engine->SetEngineProperty(asEP_MAX_NESTED_CALLS, kMaxNestedRuns);
    if (characterLiterals < 0)
        return false;
    // No file add-on: a skin script reads and writes no file.
    if (!RegisterScriptString(*m_engine))
        return false;
    // The order matters: the string type is already registered, and the string utilities and the
    // dictionary declare functions in terms of string and array, so both types must exist first.
    RegisterScriptArraySorted(*m_engine);
    RegisterScriptStringUtilities(*m_engine);
    RegisterScriptMath(m_engine);
    RegisterScriptHandle(m_engine);
    RegisterScriptAny(m_engine);
    RegisterScriptDictionary(m_engine);
    // Looked up once "any" is registered. It is the return type that eval's expressions are
    // compiled with and that their results are matched against.
    m_anyHandleTypeId = m_engine->GetTypeIdByDecl("any@");
    if (!RegisterGlobalFunctions())
        return false;
    // The library asks for contexts of its own, for example to run a script object's destructor.
    // These callbacks give it guarded ones, so that such code is stopped by the same limits as a
    // run.
    m_engine->SetContextCallbacks(OnRequestContext, OnReturnContext, this);
    m_context = CreateGuardedContext();
    if (!m_context)
        return false;
    m_builder = std::make_unique<CScriptBuilder>();
    m_builder->SetIncludeCallback(OnInclude, this);
    return true;
}

bool CASEngine::RegisterGlobalFunctions() {
    // Each function is bound to this object as its implicit instance, so the registrations are
    // valid as long as this wrapper lives; TearDown releases the engine that holds them.
    m_engine->RegisterGlobalFunction("void print(const string &in)", asMETHOD(CASEngine, Print),
                                     asCALL_THISCALL_ASGLOBAL, this);
    m_engine->RegisterGlobalFunction("double rand(double min=0,double max=1)", asMETHOD(CASEngine, Rand),
                                     asCALL_THISCALL_ASGLOBAL, this);
    // A reference type without a factory: a script cannot construct a bytecode itself and gets one
    // from compile or compileEval. Its lifetime follows the AddRef and Release calls registered
    // below.
    m_engine->RegisterObjectType("bytecode", 0, asOBJ_REF);
    m_engine->RegisterObjectBehaviour("bytecode", asBEHAVE_ADDREF, "void f()", asMETHOD(CASBytecode, AddRef),
                                      asCALL_THISCALL);
    m_engine->RegisterObjectBehaviour("bytecode", asBEHAVE_RELEASE, "void f()", asMETHOD(CASBytecode, Release),
                                      asCALL_THISCALL);
    m_engine->RegisterGlobalFunction("bool exec(const string &in)", asMETHOD(CASEngine, Exec), asCALL_THISCALL_ASGLOBAL,
                                     this);
    m_engine->RegisterGlobalFunction("bool exec(const bytecode &in)", asMETHOD(CASEngine, ExecBytecode),
                                     asCALL_THISCALL_ASGLOBAL, this);
    m_engine->RegisterGlobalFunction("bytecode@ compile(const string &in)", asMETHOD(CASEngine, Compile),
                                     asCALL_THISCALL_ASGLOBAL, this);
    m_engine->RegisterGlobalFunction("any@ eval(const string &in)", asMETHOD(CASEngine, Eval), asCALL_THISCALL_ASGLOBAL,
                                     this);
    m_engine->RegisterGlobalFunction("any@ eval(const bytecode &in)", asMETHOD(CASEngine, EvalBytecode),
                                     asCALL_THISCALL_ASGLOBAL, this);
    return m_engine->RegisterGlobalFunction("bytecode@ compileEval(const string &in)", asMETHOD(CASEngine, CompileEval),
                                            asCALL_THISCALL_ASGLOBAL, this) >= 0;
}

// The caller owns the returned context. The line callback is what enforces the time and memory
// limits, so a context made in another way could run without end.
asIScriptContext *CASEngine::CreateGuardedContext() {
    asIScriptContext *context = m_engine ? m_engine->CreateContext() : nullptr;
    if (!context)
        return nullptr;
    context->SetExceptionCallback(asFUNCTION(OnException), this, asCALL_CDECL);
    context->SetLineCallback(asFUNCTION(OnLine), this, asCALL_CDECL);
    return context;
}

// The release callback is where the caller drops the script objects and compiled scripts it holds.
// It is called even without an engine, so the caller's cleanup does not depend on whether
// Initialize succeeded.
void CASEngine::Destroy(const std::function<void()> &release) {
    CScriptMemoryBudget::CScope memory(m_memory);
    // What shared budgets told stays told for the skin's load (a sub-skin that reloads does not
    // tell it again); an engine's own budgets start again with it.
    if (m_ownsBudgets)
        m_toldSkipped = m_toldMemoryRefused = m_toldMemoryExceeded = false;
    if (m_engine)
        TearDown(release);
    else if (release)
        release();
    m_builder.reset();
    m_module = nullptr;
    m_moduleBytes = 0;
    // The next engine starts without any namespace, so forgetting the names makes RequestNamespace
    // apply their bindings again.
    m_requestedNamespaces.clear();
    // Frees the library's data for the calling thread. This comes last, as the teardown above
    // still runs scripts on this thread; if a script of another engine is active here, the library
    // keeps the data.
    asThreadCleanup();
}

void CASEngine::TearDown(const std::function<void()> &release) {
    // The scripts' last code runs here, the destructors of what the caller held, of the module's
    // objects and of the garbage they leave: as a run of the skin's scripts (nested in the one in
    // progress, a sub-skin's load), in contexts that have the line callback. The library clears its
    // context callbacks once it shuts down, so the module is discarded and its garbage collected
    // before. A destructor past the run's time is stopped and told once; every later one ends at its
    // first line; and the library's own walks stop at that time too.
    CScriptCompileDeadline deadline(m_budget);
    // A flag left from an ended run would abort the destructors below at their first line.
    m_endingRun = false;
    m_tearingDown = true;
    // The caller's objects go first, while the module that holds the code of their destructors
    // still exists.
    if (release)
        release();
    // Gives back the reference that EndOutermostRun took on each stopped function, so that it does
    // not keep the function alive past the module.
    for (asIScriptFunction *function : m_stopped)
        function->Release();
    m_stopped.clear();
    if (m_module)
        m_module->Discard();
    m_engine->GarbageCollect(asGC_FULL_CYCLE);
    // A context keeps its engine referenced, so it is released before the engine is shut down.
    if (m_context) {
        m_context->Release();
        m_context = nullptr;
    }
    m_engine->ShutDownAndRelease();
    m_engine = nullptr;
    m_module = nullptr;
    m_tearingDown = false;
    m_endingRun = false;
}

// Creates the module at the first text or compile that needs it; later calls return at once. A
// local script can thus be compiled for a skin that added no module text.
bool CASEngine::EnsureModule() {
    if (m_module)
        return true;
    if (!m_builder || !m_engine || m_builder->StartNewModule(m_engine, nullptr) < 0)
        return false;
    m_module = m_builder->GetModule();
    return m_module != nullptr;
}

bool CASEngine::IsNestingWithinLimit(const char *text, const char *sectionName, int line) {
    const std::string refusal = NestingRefusal(text);
    if (refusal.empty())
        return true;
    Report(Core::IMessageLog::kError, "Error: " + refusal + Place(sectionName, line + 1, 1));
    return false;
}

// There are two kinds of refusal. Text nested too deeply is an error and gives false, which fails
// the caller's load. Text over the size or name limits is left out with a warning and gives true,
// so the remaining scripts still load. The module must already exist.
bool CASEngine::AddSectionText(const char *sectionName, const char *text) {
    if (!IsNestingWithinLimit(text, sectionName, 0))
        return false;
    const std::size_t length = text ? std::strlen(text) : 0;
    std::string refusal;
    // The sum covers all texts accepted so far, so many small files meet the same bound as one
    // large file. Names are counted just for a text that fits.
    if (m_moduleBytes + length > kMaxModuleTextBytes)
        refusal = "the skin's scripts may hold " + std::to_string(kMaxModuleTextBytes) + " bytes in all";
    else if (CountLargestFunctionLocals(text, EScriptText::kSection) > kMaxScriptLocals)
        refusal = "a function declares more than " + std::to_string(kMaxScriptLocals) + " names";
    if (!refusal.empty()) {
        ReportRefusal("Warning: script left out: " + refusal + Place(sectionName, 1, 1));
        return true;
    }
    // Counted before the builder gets the text, because the builder calls OnInclude while it
    // processes a section. That leads back here for the included file, whose size check must
    // already see this text.
    m_moduleBytes += length;
    // The builder answers 0 for a section name it already has and 1 for a new one. Both count as
    // success, so two files may include the same third one.
    return m_builder->AddSectionFromMemory(sectionName, text ? text : "", 0, 0) >= 0;
}

bool CASEngine::AddScriptFile(const char *path, Core::IMessageLog *log) {
    CLogScope scope(*this, log);
    CScriptMemoryBudget::CScope memory(m_memory);
    if (!path || !EnsureModule())
        return false;
    char *loaded = nullptr;
    if (!AppEngine::LoadTextFile(path, &loaded, m_log))
        return false;
    // The loader hands over a new[] buffer; the smart pointer frees it on each way out.
    const std::unique_ptr<char[]> text(loaded);
    return AddSectionText(path, text ? text.get() : "");
}

bool CASEngine::AddScriptSection(const char *sectionName, const char *text, Core::IMessageLog *log) {
    CLogScope scope(*this, log);
    CScriptMemoryBudget::CScope memory(m_memory);
    return sectionName && EnsureModule() && AddSectionText(sectionName, text);
}

// Compiles the gathered sections and then initialises the global variables, both on the time of
// one run. False means a compile error or a failed initialiser.
bool CASEngine::Build(Core::IMessageLog *log) {
    CLogScope scope(*this, log);
    CScriptMemoryBudget::CScope memory(m_memory);
    if (!EnsureModule())
        return false;
    CScriptTimeBudget::CRun run(m_budget);
    bool built = false;
    bool stopped = false;
    {
        // Stops the build at 75 percent of the run's time: with a budget of 1000 ms that is 750
        // ms, and the other 250 ms are left for discarding what was made. The braces end this
        // deadline before any initialiser runs.
        CScriptCompileDeadline deadline(m_budget, kBuildSharePercent);
        m_endingRun = false;
        built = m_builder->BuildModule() >= 0;
        // Has to be read while the deadline is in scope. BuildModule fails in the same way for a
        // syntax error and for a stopped compile, and the two lead to different results below.
        stopped = deadline.WasStopped();
    }
    // The global variables' initialisers are scripts of the run; a deadline that passed would make
    // the library's every lookup of a type by its declaration fail while they run.
    if (built && !stopped)
        built = m_module->ResetGlobalVars(nullptr) >= 0;
    m_endingRun = false;
    // An allocation refused during the build has no script position to report, hence the empty
    // place. Taking the refusal also clears it, so that a later run is not blamed for it.
    if (m_memory->TakeRefused())
        ReportMemoryRefused(nullptr, 0, 0);
    if (!stopped)
        return built;
    // A text left out leaves the module's scripts out, and the rest of the skin loads.
    ReportCompileStopped(nullptr, 0);
    return true;
}

// Returns a script the caller owns, or null. The refused flag is set to true when the text exceeds
// a size or name limit or when the compile ran out of time, and is otherwise left untouched. The
// caller must therefore initialise it, and can tell these cases from a compile error or too deep
// nesting.
IASScript *CASEngine::CompileScript(const char *text, Core::IMessageLog *log, const char *sectionName, int line,
                                    bool *refused) {
    CLogScope scope(*this, log);
    CScriptMemoryBudget::CScope memory(m_memory);
    if (!EnsureModule() || !m_context)
        return nullptr;
    if (!IsNestingWithinLimit(text, sectionName, line))
        return nullptr;
    if (const std::string refusal = LocalScriptRefusal(text); !refusal.empty()) {
        ReportRefusal("Warning: script not compiled: " + refusal + Place(sectionName, line + 1, 1));
        if (refused)
            *refused = true;
        return nullptr;
    }
    asIScriptFunction *function = CompileOnDeadline(text, 0, sectionName, line, refused);
    return function ? new CASScript(*this, function) : nullptr;
}

// Text over a limit gives null without a message. CompileEval has already raised a script
// exception for such text through IsCompilableText; another caller has to report the null itself.
IASScript *CASEngine::CompileExpression(const char *text, int returnTypeId, Core::IMessageLog *log) {
    CLogScope scope(*this, log);
    CScriptMemoryBudget::CScope memory(m_memory);
    if (!EnsureModule() || !m_context || !IsScriptNestingWithinLimit(text) || !LocalScriptRefusal(text).empty())
        return nullptr;
    asIScriptFunction *function = CompileOnDeadline(text, returnTypeId, nullptr, 0);
    return function ? new CASScript(*this, function) : nullptr;
}

// False means that no binding has this name. A repeated request gives true and registers nothing,
// since the library rejects a second registration of the same declarations.
bool CASEngine::RequestNamespace(const char *name) {
    if (!name || !m_engine)
        return false;
    const auto found = NamespaceBindings().find(name);
    if (found == NamespaceBindings().end())
        return false;
    CScriptMemoryBudget::CScope memory(m_memory);
    if (m_requestedNamespaces.insert(name).second)
        found->second(*m_engine);
    return true;
}

void CASEngine::GarbageCollectStep() {
    if (m_engine)
        CollectGarbage(asGC_ONE_STEP);
}

void CASEngine::GarbageCollectFull() {
    if (m_engine)
        CollectGarbage(asGC_FULL_CYCLE);
}

// Inside a run the collection leaves m_endingRun as it is, because clearing it would revive a run
// that is being ended. Outside a run the flag is cleared before, so that destructors can start,
// and after, so that a destructor stopped here does not abort the next run.
void CASEngine::CollectGarbage(asDWORD flags) {
    // The destructors that a collection runs are scripts of the skin: a run on the budgets (the run
    // in progress, if any), in contexts with the line callback, and the library's walks stop at its
    // time.
    const bool outermost = !m_budget.IsRunning();
    CScriptMemoryBudget::CScope memory(m_memory);
    CScriptCompileDeadline deadline(m_budget);
    if (outermost)
        m_endingRun = false;
    m_engine->GarbageCollect(flags, 1);
    if (outermost)
        m_endingRun = false;
}

// Executes a function and gives the library's execution state, or a negative code. If a script of
// this engine is active, the call comes from inside it and reuses its context through PushState;
// otherwise m_context is used. An active context of another engine, such as the skin that loads
// this one, does not count as nested.
int CASEngine::Run(asIScriptFunction &function, void *result, int typeId) {
    asIScriptContext *active = asGetActiveContext();
    const bool nested = active && active->GetEngine() == m_engine;
    asIScriptContext *context = nested ? active : m_context;
    if (!context)
        return asERROR;
    // The surrounding run is already being ended, so a call made on its way out must not start new
    // code.
    if (nested && m_endingRun) {
        context->Abort();
        return asEXECUTION_ABORTED;
    }
    // Just the outermost run is checked, since a nested one belongs to a run that was already
    // allowed to start.
    if (!nested && !MayStart(function))
        return asEXECUTION_ABORTED;
    if (!nested)
        m_endingRun = false;
    CScriptMemoryBudget::CScope memory(m_memory);
    if (nested) {
        // The library refuses the push when its limits on nesting are reached. Returning here
        // leaves the outer state untouched, as there is nothing to pop yet.
        const int pushed = context->PushState();
        if (pushed < 0)
            return pushed;
    }
    int outcome = asERROR;
    {
        // The block keeps this run open until EndOutermostRun has finished, so the destructors of
        // its garbage are charged to the run that left them.
        CScriptTimeBudget::CRun run(m_budget);
        outcome = context->Prepare(&function);
        if (outcome >= 0) {
            outcome = context->Execute();
            // The value is copied out before PopState or Unprepare below discards it. A failed
            // copy turns the outcome negative, so callers do not take an unset result for a
            // finished run.
            if (outcome == asEXECUTION_FINISHED && result && typeId && !CopyReturnValue(*context, result, typeId))
                outcome = -1;
            // A refusal that OnException has already reported was taken there, so it is not told
            // twice. The position is read here because the context loses it once it is unprepared
            // or popped.
            if (outcome == asEXECUTION_ABORTED && m_memory->TakeRefused()) {
                int column = 0;
                const char *section = nullptr;
                const int row = context->GetLineNumber(0, &column, &section);
                ReportMemoryRefused(section, row, column);
            }
        }
        if (nested)
            context->PopState();
        else
            context->Unprepare();
        if (!nested) {
            m_endingRun = false;
            EndOutermostRun(function, outcome);
        }
    }
    // Aborting the inner state alone would let the outer script go on after its exec returned
    // false. This comes after PopState, so that the abort hits the outer state. A nested run that
    // ends with an exception does not end the outer one.
    if (nested && outcome == asEXECUTION_ABORTED)
        EndWholeRun(*context);
    return outcome;
}

// A function once stopped for its time stays barred until the engine is torn down. Others may
// start as long as the scripts' share of a second is not used up; the warning about skipped
// scripts is given once.
bool CASEngine::MayStart(asIScriptFunction &function) {
    if (m_stopped.count(&function))
        return false;
    if (m_budget.MayStart())
        return true;
    if (!m_toldSkipped) {
        m_toldSkipped = true;
        ReportBudget(Core::IMessageLog::kWarning, "Warning: scripts skipped: the skin's scripts took more than " +
                                                      std::to_string(m_budget.GetShareMilliseconds()) +
                                                      " ms of a second");
    }
    return false;
}

void CASEngine::EndOutermostRun(asIScriptFunction &function, int outcome) {
    // Garbage is collected only here: what the run left in cycles would otherwise stay until the
    // engine goes. The destructors it runs are the run's: they end with its time (at once after a
    // run stopped for it).
    if (outcome != asEXECUTION_FINISHED || m_memory->IsExceeded())
        CollectGarbage(asGC_FULL_CYCLE);
    m_endingRun = false;
    // The set holds bare pointers. The reference taken for each new entry keeps the function
    // alive, so its address cannot be reused by another function that would then be barred by
    // mistake. A function already in the set gets no second reference, which matches the single
    // Release in TearDown.
    if (m_budget.WasExceeded() && m_stopped.insert(&function).second)
        function.AddRef();
    // Gives one warning for each refused dialog. The count is taken, so the next run starts from
    // zero.
    for (int refused = m_budget.TakeUnaskedDialogsRefused(); refused > 0; --refused) {
        CScriptMemoryBudget::CScope unbudgeted(nullptr);
        ReportBudget(Core::IMessageLog::kWarning, AppEngine::CUnaskedDialogs::RefusalText());
    }
}

// Abort stops just this context. The flag carries the end to the scripts around it and to contexts
// the library requested, each of which aborts in OnLine; it stays set until an outermost step
// clears it.
void CASEngine::EndWholeRun(asIScriptContext &context) {
    m_endingRun = true;
    context.Abort();
}

void CASEngine::Report(int type, const std::string &text) {
    if (m_log)
        m_log->AddMessage(type, text.c_str(), 0);
}

// Unlike Report, this is not lost without a log for the call: it falls back to the report log and
// then to stderr, since a run started by an event may have no log.
void CASEngine::ReportBudget(int type, const std::string &text) {
    if (Core::IMessageLog *log = m_log ? m_log : m_reportLog)
        log->AddMessage(type, text.c_str(), 0);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}

// The exception line goes to the current log each time, while the explanation with the limit is
// given once per flag. Both are written outside the memory budget, which is likely used up at this
// point.
void CASEngine::ReportMemoryRefused(const char *section, int row, int column) {
    CScriptMemoryBudget::CScope unbudgeted(nullptr);
    const std::string place = Place(section, row, column);
    Report(Core::IMessageLog::kError, "Exception: Out of memory" + place);
    if (!m_toldMemoryRefused) {
        m_toldMemoryRefused = true;
        ReportBudget(Core::IMessageLog::kError, "Error: script refused memory: the skin's scripts may hold " +
                                                    Mebibytes(m_memory->GetLimit()) + place);
    }
}

// Must be called before the context is aborted and unwound, as the position comes from its
// innermost function. The dialog count and the backstop are tested first, and the run's plain time
// limit is what remains.
void CASEngine::ReportAbort(asIScriptContext &context) {
    int column = 0;
    const char *section = nullptr;
    const int row = context.GetLineNumber(0, &column, &section);
    const std::string what =
        m_budget.IsPastDialogs()
            ? "it opened more than " + std::to_string(CScriptTimeBudget::kDialogsPerRun) + " dialogs in one run"
        : m_budget.IsPastBackstop()
            ? "it held its thread longer than " + std::to_string(m_budget.GetBackstopMilliseconds()) + " ms"
            : "it ran longer than " + std::to_string(m_budget.GetMilliseconds()) + " ms";
    const char *after = m_tearingDown ? "; it ran as the skin's scripts were released, and no script runs after it"
                                      : "; it does not run again until the skin is reloaded";
    ReportBudget(Core::IMessageLog::kError, "Error: script aborted: " + what + Place(section, row, column) + after);
}

// Gives null for an engine that has no wrapper stored under this key.
CASEngine *CASEngine::Of(const asIScriptEngine &engine) {
    return static_cast<CASEngine *>(engine.GetUserData(kWrapperUserData));
}

// TakeReport lets the message through once, but the run is ended at each call that finds the time
// used up. Code that starts later in the same run is stopped as well, without further messages.
bool CASEngine::StopIfPastTime(asIScriptContext &context) {
    if (!m_budget.IsExceeded())
        return false;
    CScriptMemoryBudget::CScope unbudgeted(nullptr);
    if (m_budget.TakeReport())
        ReportAbort(context);
    EndWholeRun(context);
    return true;
}

// Receives the library's messages during registration and compiles. Without a current log they are
// dropped, so a caller that wants the compile errors has to pass its log.
void CASEngine::OnMessage(const asSMessageInfo *message, void *engine) {
    auto *self = static_cast<CASEngine *>(engine);
    if (!self->m_log)
        return;
    CScriptMemoryBudget::CScope unbudgeted(nullptr);
    if (!message) {
        self->m_log->AddMessage(Core::IMessageLog::kInfo, "Unknown Error", 0);
        return;
    }
    const int type = message->type == asMSGTYPE_ERROR     ? Core::IMessageLog::kError
                     : message->type == asMSGTYPE_WARNING ? Core::IMessageLog::kWarning
                                                          : Core::IMessageLog::kInfo;
    const char *prefix = type == Core::IMessageLog::kError     ? "Error: "
                         : type == Core::IMessageLog::kWarning ? "Warning: "
                                                               : "";
    const std::string text = prefix + std::string(message->message ? message->message : "") +
                             Place(message->section, message->row, message->col);
    self->m_log->AddMessage(type, text.c_str(), 0);
}

void CASEngine::OnException(asIScriptContext *context, void *engine) {
    auto *self = static_cast<CASEngine *>(engine);
    // Reporting is the host's: it may allocate even when the script's budget is spent.
    CScriptMemoryBudget::CScope unbudgeted(nullptr);
    int column = 0;
    const char *section = nullptr;
    // Asks for the line of the exception, which is where it was raised, and not the current line
    // of the context.
    const int row = context->GetExceptionLineNumber(&column, &section);
    const char *what = context->GetExceptionString();
    // A call that raises an exception and still returns a handle (an array's factory does) leaves
    // it where the library does not look for it once a script catches the exception: the run goes
    // on over a broken stack. Such an exception ends the run instead of reaching the script's catch.
    asIScriptFunction *called = context->GetSystemFunction();
    if (called && (called->GetReturnTypeId() & asTYPEID_OBJHANDLE) && context->WillExceptionBeCaught())
        self->EndWholeRun(*context);
    // The comparison depends on the exact text raised for a failed allocation. The early return
    // avoids a second message, since ReportMemoryRefused writes the exception line itself.
    if (what && std::strcmp(what, "Out of memory") == 0) {
        // The budget's refusal has aborted the run already; it is told here, where it happened.
        if (self->m_memory->TakeRefused())
            self->EndWholeRun(*context);
        self->ReportMemoryRefused(section, row, column);
        return;
    }
    if (!self->m_log)
        return;
    const std::string text = "Exception: " + std::string(what ? what : "") + Place(section, row, column);
    self->m_log->AddMessage(Core::IMessageLog::kError, text.c_str(), 0);
}

// The library calls this as a script advances, which makes it the point where running code can be
// stopped. The cheap flag is tested first, then memory, then time.
void CASEngine::OnLine(asIScriptContext *context, void *engine) {
    auto *self = static_cast<CASEngine *>(engine);
    // Catches scripts that go on after a run was ended in another context or at a deeper level,
    // such as a destructor started during the unwinding.
    if (self->m_endingRun) {
        context->Abort();
        return;
    }
    // Memory that could not be refused (the library's own, small requests) ends the run here.
    if (self->m_memory->IsExceeded()) {
        CScriptMemoryBudget::CScope unbudgeted(nullptr);
        if (!self->m_toldMemoryExceeded) {
            self->m_toldMemoryExceeded = true;
            int column = 0;
            const char *section = nullptr;
            const int row = context->GetLineNumber(0, &column, &section);
            self->ReportBudget(Core::IMessageLog::kError, "Error: script aborted: the skin's scripts hold more than " +
                                                              Mebibytes(self->m_memory->GetLimit()) +
                                                              Place(section, row, column));
        }
        self->EndWholeRun(*context);
        return;
    }
    self->StopIfPastTime(*context);
}

// Makes a new context for each request, and OnReturnContext drops it again. No state such as an
// abort is thus carried from one use to the next.
asIScriptContext *CASEngine::OnRequestContext(asIScriptEngine *, void *wrapper) {
    return static_cast<CASEngine *>(wrapper)->CreateGuardedContext();
}

void CASEngine::OnReturnContext(asIScriptEngine *, asIScriptContext *context, void *) {
    if (context)
        context->Release();
}

// The builder calls this for each include while it processes a section; 0 means success and a
// negative value fails the section. Both checks look at the name as written, before it is joined
// to a folder.
int CASEngine::OnInclude(const char *include, const char *from, CScriptBuilder *builder, void *wrapper) {
    auto *self = static_cast<CASEngine *>(wrapper);
    const std::string name(include ? include : "");
    if (!IsConfinedInclude(name)) {
        self->Report(Core::IMessageLog::kError, "Error: cannot include '" + name +
                                                    "': a script includes only files of its own folder" +
                                                    Place(from, 1, 1));
        return -1;
    }
    // A name that Windows opens as a device ("COM1", "nul.as") is refused before the file system
    // sees it, as every other file a skin names is.
    if (CoreUtilities::IsNetworkOrDevicePath(name.c_str())) {
        self->Report(Core::IMessageLog::kError, "Error: cannot include '" + name +
                                                    "': a skin reads no network or device path" + Place(from, 1, 1));
        return -1;
    }
    // The path is relative to the including file and not to the skin's main script: "lib/x.as"
    // included from "skins/a/main.as" becomes "skins/a/lib/x.as". It also serves as the section
    // name, so includes inside that file are resolved from its own folder.
    const std::string path = FolderOf(from) + name;
    char *loaded = nullptr;
    if (!AppEngine::LoadTextFile(path.c_str(), &loaded, self->m_log))
        return -1;
    const std::unique_ptr<char[]> text(loaded);
    // An included text that is left out for its size or names still gives 0, so the including file
    // is kept.
    return builder == self->m_builder.get() && self->AddSectionText(path.c_str(), text ? text.get() : "") ? 0 : -1;
}

// The global functions.

void CASEngine::Print(const std::string &text) {
    if (m_log)
        m_log->AddMessage(Core::IMessageLog::kInfo, text.c_str(), 0);
    else if (!text.empty())
        std::printf("%s", text.c_str());
}

double CASEngine::Rand(double min, double max) {
    return m_random.GetRandom(min, max);
}

// The length is in bytes, so a character outside ASCII counts more than once in UTF-8, and a text
// of exactly the limit passes. It is tested first, so that names are not counted in an overlong
// text. A null text has no length to test.
std::string CASEngine::LocalScriptRefusal(const char *text) {
    if (text && std::strlen(text) > kMaxCompiledTextBytes)
        return "text longer than " + std::to_string(kMaxCompiledTextBytes) + " bytes";
    if (CountLargestFunctionLocals(text, EScriptText::kFunctionBody) > kMaxScriptLocals)
        return "a function declares more than " + std::to_string(kMaxScriptLocals) + " names";
    return std::string();
}

// Length and names are measured on the text the script passed, but nesting on the text that will
// be compiled, because the wrapping of an expression can add levels. A refusal becomes a script
// exception such as "eval: ...", which the calling script can catch.
bool CASEngine::IsCompilableText(const char *function, const std::string &text, const std::string &compiled) {
    std::string refusal = LocalScriptRefusal(text.c_str());
    if (refusal.empty())
        refusal = NestingRefusal(compiled.c_str());
    if (refusal.empty())
        return true;
    if (asIScriptContext *context = asGetActiveContext())
        context->SetException((std::string(function) + ": " + refusal).c_str());
    return false;
}

// Prefers the report log to the call's log, the reverse of ReportBudget. A script left out
// concerns the load as a whole, so it goes where the load is reported.
void CASEngine::ReportRefusal(const std::string &text) {
    CScriptMemoryBudget::CScope unbudgeted(nullptr);
    if (Core::IMessageLog *log = m_reportLog ? m_reportLog : m_log)
        log->AddMessage(Core::IMessageLog::kWarning, text.c_str(), 0);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}

// For a loader to ask between two compiles. It shares the one report per run with
// ReportCompileStopped, so whichever notices the end of the time first tells it.
bool CASEngine::IsPastCompileTime(Core::IMessageLog *log) {
    CLogScope scope(*this, log);
    if (!m_budget.IsExceeded())
        return false;
    if (m_budget.TakeReport())
        ReportRefusal(LoadTimeRefusal());
    return true;
}

std::string CASEngine::LoadTimeRefusal() const {
    return "Warning: scripts not compiled: the skin's scripts took longer than " +
           std::to_string(m_budget.GetMilliseconds()) + " ms to load";
}

// Returns a reference that the caller must release or hand to a CASScript. Null without the
// stopped flag is an ordinary compile failure, which OnMessage has already reported.
asIScriptFunction *CASEngine::CompileOnDeadline(const char *text, int returnTypeId, const char *sectionName, int line,
                                                bool *stopped) {
    CScriptCompileDeadline deadline(m_budget);
    asIScriptFunction *function = CompileLocalScript(*m_engine, text, returnTypeId, m_module, sectionName, line);
    if (!deadline.WasStopped())
        return function;
    // Turns the zero-based line into the one-based row that messages use.
    ReportCompileStopped(sectionName, line + 1);
    if (stopped)
        *stopped = true;
    return nullptr;
}

// The wording depends on who asked: a script that compiled a text gets a message about that text,
// a load one about all its scripts. In the script's case the whole run ends too, as its time is
// used up and it must not go on with a null result.
void CASEngine::ReportCompileStopped(const char *sectionName, int row) {
    asIScriptContext *context = asGetActiveContext();
    const bool inScript = context && context->GetEngine() == m_engine;
    // A load's compiles stop at its time alike, in a compile or between two: the load says so.
    if (m_budget.TakeReport())
        ReportRefusal(inScript ? "Warning: script not compiled: it took longer than " +
                                     std::to_string(m_budget.GetMilliseconds()) + " ms" + Place(sectionName, row, 1)
                               : LoadTimeRefusal());
    if (inScript)
        EndWholeRun(*context);
}

// A compile can use up the run's time and still succeed. The check is made here because the line
// callback would notice it just when the script next advances, after the new function had started.
// Without an active script it gives false.
bool CASEngine::StoppedAfterCompile() {
    asIScriptContext *context = asGetActiveContext();
    return context && StopIfPastTime(*context);
}

// Compiles and runs the text once, on the time of the calling script. False covers a refusal, a
// compile error and a run that did not finish; an error inside the text therefore does not end the
// caller, but a run out of time does.
bool CASEngine::Exec(const std::string &text) {
    if (!IsCompilableText("exec", text, text) || !EnsureModule())
        return false;
    asIScriptFunction *function = CompileOnDeadline(text.c_str(), 0, nullptr, 0);
    if (!function)
        return false;
    if (StoppedAfterCompile()) {
        function->Release();
        return false;
    }
    const int outcome = Run(*function, nullptr, 0);
    function->Release();
    return outcome == asEXECUTION_FINISHED;
}

bool CASEngine::ExecBytecode(const CASBytecode &bytecode) {
    // The null log leaves the current one in place, so output goes to the log of the calling
    // script.
    return bytecode.GetValue().Execute(nullptr);
}

CASBytecode *CASEngine::Compile(const std::string &text) {
    if (!IsCompilableText("compile", text, text))
        return nullptr;
    // The smart pointer deletes the compiled script if the time has run out. Otherwise release
    // passes its ownership to the bytecode object handed to the calling script.
    std::unique_ptr<IASScript> script(CompileScript(text.c_str(), nullptr, nullptr, 0));
    return script && !StoppedAfterCompile() ? new CASBytecode(script.release()) : nullptr;
}

CScriptAny *CASEngine::Eval(const std::string &text) {
    // The text is wrapped so that it can be compiled as a function that returns any@, the one type
    // in which eval can hand back a value of whatever type.
    const std::string expression = WrapExpression(text);
    if (!IsCompilableText("eval", text, expression) || !EnsureModule())
        return nullptr;
    asIScriptFunction *function = CompileOnDeadline(expression.c_str(), m_anyHandleTypeId, nullptr, 0);
    if (!function)
        return nullptr;
    if (StoppedAfterCompile()) {
        function->Release();
        return nullptr;
    }
    CScriptAny *any = nullptr;
    // Run writes the returned handle into any. From here the code treats it as a reference it
    // owns: it goes to the calling script on success and is released otherwise.
    const int outcome = Run(*function, &any, m_anyHandleTypeId);
    function->Release();
    if (outcome == asEXECUTION_FINISHED)
        return any;
    if (any)
        any->Release();
    return nullptr;
}

CScriptAny *CASEngine::EvalBytecode(const CASBytecode &bytecode) {
    CScriptAny *any = nullptr;
    // The type id matches for a bytecode made by compileEval. One made by compile returns another
    // type, so its script runs but eval gives null.
    if (bytecode.GetValue().ExecuteWithResult(&any, m_anyHandleTypeId, nullptr))
        return any;
    if (any)
        any->Release();
    return nullptr;
}

CASBytecode *CASEngine::CompileEval(const std::string &text) {
    const std::string expression = WrapExpression(text);
    if (!IsCompilableText("compileEval", text, expression))
        return nullptr;
    // Compiled with the same return type that EvalBytecode asks for later, so the type check in
    // ExecuteWithResult passes for it.
    std::unique_ptr<IASScript> script(CompileExpression(expression.c_str(), m_anyHandleTypeId, nullptr));
    return script && !StoppedAfterCompile() ? new CASBytecode(script.release()) : nullptr;
}

} // namespace Wexel::AngelScriptEngine
