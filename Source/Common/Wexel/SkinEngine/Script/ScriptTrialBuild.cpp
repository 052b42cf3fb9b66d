#include "Wexel/SkinEngine/Script/ScriptTrialBuild.h"

#include "Wexel/Core/System/Sync/ThreadProcessorTime.h"
#include "Wexel/Core/System/Sync/WorkerThread.h"
#include "Wexel/SkinEngine/Script/ScriptMemoryBudget.h"

#include <scripthelper.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <sstream>
#include <unordered_map>

namespace Wexel::AngelScriptEngine {

namespace {

// How often the waiting thread looks at the trial.
constexpr std::chrono::milliseconds kPollInterval{5};

// What an engine has registered, by kind: the trial's engine must have all of it.
using CRegistrationCounts = std::array<asUINT, 6>;

CRegistrationCounts CountRegistrations(const asIScriptEngine &engine) {
    return {engine.GetObjectTypeCount(), engine.GetGlobalFunctionCount(), engine.GetGlobalPropertyCount(),
            engine.GetFuncdefCount(),    engine.GetEnumCount(),           engine.GetTypedefCount()};
}

// The string constants of the trial's compile, one per text, as the skin's string factory keeps
// them; what a stopped compile never gives back goes with the factory.
class CTrialStringFactory : public asIStringFactory {
public:
    const void *GetStringConstant(const char *data, asUINT length) override {
        const auto constant = m_constants.try_emplace(std::string(data, length), 0).first;
        ++constant->second;
        return &constant->first;
    }
    int ReleaseStringConstant(const void *constant) override {
        const auto found = m_constants.find(*static_cast<const std::string *>(constant));
        if (found == m_constants.end())
            return asERROR;
        if (--found->second == 0)
            m_constants.erase(found);
        return asSUCCESS;
    }
    int GetRawStringData(const void *constant, char *data, asUINT *length) const override {
        const auto &text = *static_cast<const std::string *>(constant);
        if (length)
            *length = static_cast<asUINT>(text.size());
        if (data)
            std::memcpy(data, text.data(), text.size());
        return asSUCCESS;
    }

private:
    std::unordered_map<std::string, int> m_constants;
};

// The compiler's messages are made as the skin's engine makes them, and dropped.
void FormatMessage(const asSMessageInfo *message, void *) {
    if (!message)
        return;
    std::string text(message->message ? message->message : "");
    if (message->section && *message->section)
        text += std::string(" in ") + message->section + "(" + std::to_string(message->row) + ":" +
                std::to_string(message->col) + ")";
}

// The sections are those the skin's engine has: what they include is among them already.
int IncludeNothing(const char *, const char *, CScriptBuilder *, void *) {
    return 0;
}

// Whether a CEndHold lives, and the workers' wait for its end.
std::mutex g_endHoldLock;
std::condition_variable g_endHoldGone;
bool g_endHeld = false;

void WaitWhileEndHeld() {
    std::unique_lock<std::mutex> lock(g_endHoldLock);
    g_endHoldGone.wait(lock, [] { return !g_endHeld; });
}

} // namespace

struct CScriptTrialBuild::CState {
    std::string configuration;
    CRegistrationCounts counts{};
    std::vector<CSection> sections;
    CScriptMemoryBudget *memory = nullptr;
    // Set by the waiting thread when it gives up: the phases of the build that ask stop there.
    std::atomic<bool> abandoned{false};
    std::atomic<bool> configured{false};
    // The worker's processor time when the build began, in nanoseconds; -1 before.
    std::atomic<std::int64_t> buildStart{-1};

    ~CState() {
        if (memory)
            memory->Release();
    }

    static bool IsAbandoned(void *state) { return static_cast<CState *>(state)->abandoned.load(); }

    // On the worker: the registrations made again, then the build and the engine's end.
    void Try() {
        CScriptMemoryBudget::CScope counted(memory);
        asSetCompileDeadline(IsAbandoned, this);
        // Declared before the engine, which releases its constants as it ends.
        CTrialStringFactory strings;
        if (asIScriptEngine *engine = asCreateScriptEngine(ANGELSCRIPT_VERSION)) {
            engine->SetMessageCallback(asFUNCTION(FormatMessage), nullptr, asCALL_CDECL);
            std::istringstream stream(configuration);
            configuration.clear();
            configured =
                ConfigEngineFromStream(engine, stream, "trial", &strings) >= 0 && CountRegistrations(*engine) == counts;
            if (configured) {
                buildStart = System::ThreadProcessorTime().count();
                CScriptBuilder builder;
                builder.SetIncludeCallback(IncludeNothing, nullptr);
                if (builder.StartNewModule(engine, nullptr) >= 0) {
                    for (const CSection &section : sections)
                        builder.AddSectionFromMemory(section.name.c_str(), section.text.c_str(), 0, 0);
                    builder.BuildModule();
                }
            }
            engine->ShutDownAndRelease();
        }
        sections.clear();
        asSetCompileDeadline(nullptr, nullptr);
        asThreadCleanup();
        WaitWhileEndHeld();
    }
};

std::shared_ptr<CScriptTrialBuild> CScriptTrialBuild::Start(asIScriptEngine &engine, std::vector<CSection> sections,
                                                            CScriptMemoryBudget *memory) {
    auto state = std::make_shared<CState>();
    std::ostringstream configuration;
    if (WriteConfigToStream(&engine, configuration) < 0)
        return nullptr;
    state->configuration = configuration.str();
    state->counts = CountRegistrations(engine);
    state->sections = std::move(sections);
    if (memory) {
        memory->AddRef();
        state->memory = memory;
    }
    std::shared_ptr<System::CWorkerThread> thread = System::CWorkerThread::Start([state] { state->Try(); });
    if (!thread)
        return nullptr;
    return std::shared_ptr<CScriptTrialBuild>(new CScriptTrialBuild(std::move(state), std::move(thread)));
}

CScriptTrialBuild::CScriptTrialBuild(std::shared_ptr<CState> state, std::shared_ptr<System::CWorkerThread> thread)
    : m_state(std::move(state)), m_thread(std::move(thread)) {}

CScriptTrialBuild::~CScriptTrialBuild() {
    m_state->abandoned = true;
}

bool CScriptTrialBuild::HasEnded() const {
    return m_thread->HasEnded();
}

std::chrono::nanoseconds CScriptTrialBuild::BuildTime() const {
    const std::chrono::nanoseconds spent = m_thread->GetProcessorTime();
    const std::int64_t start = m_state->buildStart.load();
    return start < 0 ? spent : spent - std::chrono::nanoseconds(start);
}

CScriptTrialBuild::CEndHold::CEndHold() {
    std::lock_guard<std::mutex> lock(g_endHoldLock);
    g_endHeld = true;
}

CScriptTrialBuild::CEndHold::~CEndHold() {
    {
        std::lock_guard<std::mutex> lock(g_endHoldLock);
        g_endHeld = false;
    }
    g_endHoldGone.notify_all();
}

CScriptTrialBuild::EOutcome CScriptTrialBuild::Wait(std::chrono::nanoseconds limit,
                                                    const std::function<bool()> &giveUp) {
    for (;;) {
        const bool ended = m_thread->WaitForEnd(kPollInterval);
        if (BuildTime() > limit || (!ended && giveUp())) {
            m_state->abandoned = true;
            return EOutcome::kPastTime;
        }
        if (ended)
            return m_state->configured ? EOutcome::kEnded : EOutcome::kNotTried;
    }
}

} // namespace Wexel::AngelScriptEngine
