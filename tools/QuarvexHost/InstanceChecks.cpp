/*
 * Puts many instances of a plug-in to work at once, then checks that the process has not grown and
 * that the DLL is ready to be unloaded. In a phase, churning threads create, connect and release
 * instances while processing threads run noise through others with random settings. They share the
 * phase's counters and one failure holder, and the first failure stops the rest at their next
 * turn. The phase runs twice, and handles and memory are compared across the second only.
 */
#include "QuarvexHost/InstanceChecks.h"

#include "QuarvexHost/GraphRunner.h"
#include "QuarvexHost/OutputCheck.h"
#include "QuarvexHost/PluginLocator.h"
#include "QuarvexHost/PluginParameters.h"
#include "QuarvexHost/RandomSettings.h"
#include "QuarvexHost/TestSignals.h"

#include <objbase.h>
#include <psapi.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

namespace QuarvexHost {

namespace {

// The process's handles and private memory.
struct SLevel {
    DWORD handles = 0;
    double megabytes = 0;
};

SLevel MeasureLevel() {
    SLevel level;
    GetProcessHandleCount(GetCurrentProcess(), &level.handles);
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    if (GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS *>(&counters),
                             sizeof counters)) {
        level.megabytes = static_cast<double>(counters.PrivateUsage) / (1 << 20);
    }
    return level;
}

// The first failure of any thread.
class CFirstFailure {
public:
    void Set(const std::string &failure) {
        std::lock_guard<std::mutex> lock(m_lock);
        // An empty text means no failure so far, so a failure has to come with a text. Later ones
        // are dropped.
        if (m_failure.empty()) {
            m_failure = failure;
        }
    }
    std::string Get() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_failure;
    }

private:
    std::mutex m_lock;
    std::string m_failure;
};

// The plain numbers are set before the threads start and only read by them. The two counters are
// raised from several threads at once and so are atomic.
struct SPhase {
    int processors = 0;
    int runsPerProcessor = 0;
    int churners = 0;
    std::atomic<int> processed{0};
    std::atomic<int> churned{0};
};

// The loop is left by break, not return, so that CoUninitialize is always reached. The filter and
// the other objects of a turn are declared inside the loop and are therefore released before it,
// while COM is still initialised.
void ProcessRuns(const CValidationTarget &target, uint64_t seed, SPhase &phase, CFirstFailure &failure) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    CValidationRandom random(seed);
    std::string error;
    for (int run = 0; run < phase.runsPerProcessor && failure.Get().empty(); ++run) {
        TFilter filter(target.Create(&error));
        CPluginParameters parameters;
        if (!filter || !parameters.Open(filter.get(), &error)) {
            failure.Set(error);
            break;
        }
        const std::vector<SAudioFormat> accepted = target.AcceptedFormats(filter.get());
        if (accepted.empty()) {
            failure.Set("the plug-in takes none of the formats");
            break;
        }
        const SAudioFormat format = accepted[random.Index(accepted.size())];
        // The quick length is 8195 frames, an odd number, so blocks of an even size cannot divide
        // it evenly.
        const int64_t frames = target.Quick() ? 8192 + 3 : format.sampleRate / 2;
        const std::vector<uint8_t> noise = CTestSignals::Noise(format, frames, CTestSignals::kNoiseLevel, random);
        // Adding 1 to an index below the size less 1 leaves out entry 0 of the table: of five
        // block sizes, entries 1 to 4 could be drawn.
        const CGraphRunner runner =
            CValidationTarget::Runner(kValidationBlocks[1 + random.Index(std::size(kValidationBlocks) - 1)]);
        SGraphOutput output;
        std::vector<double> values;
        if (parameters.HasMediaParams() && !CRandomSettings::Apply(parameters, random, &error, &values)) {
            failure.Set("a processing thread: " + error);
            break;
        }
        // The ceiling depends on the settings just drawn, so it is worked out anew for each run,
        // after they are applied.
        COutputCheck check(target.Ceiling(target.LimiterOn(parameters.Infos(), values)));
        if (!runner.Run(filter.get(), format, noise, &output, &error) || !check.Check(format, frames, output, &error)) {
            failure.Set("a processing thread: " + error);
            break;
        }
        ++phase.processed;
    }
    CoUninitialize();
}

// Goes as far as connecting the instance and runs no audio, so instances come and go while others
// process. The stop flag is read between instances: one already begun is finished and released
// first.
void ChurnInstances(const CValidationTarget &target, uint64_t seed, const std::atomic<bool> &stop, SPhase &phase,
                    CFirstFailure &failure) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    CValidationRandom random(seed);
    std::string error;
    while (!stop && failure.Get().empty()) {
        TFilter filter(target.Create(&error));
        CPluginParameters parameters;
        if (!filter || !parameters.Open(filter.get(), &error)) {
            failure.Set("a churning thread: " + error);
            break;
        }
        const std::vector<SAudioFormat> accepted = target.AcceptedFormats(filter.get());
        if (accepted.empty()) {
            failure.Set("the plug-in takes none of the formats");
            break;
        }
        const CGraphRunner runner = CValidationTarget::Runner(512);
        if (!runner.Connect(filter.get(), accepted[random.Index(accepted.size())], &error)) {
            failure.Set("a churning thread: " + error);
            break;
        }
        ++phase.churned;
    }
    CoUninitialize();
}

// Processing threads until each has made its runs, churning threads meanwhile; false with the
// first failure.
bool RunPhase(const CValidationTarget &target, CValidationRandom &random, SPhase &phase, std::string *error) {
    CFirstFailure failure;
    std::atomic<bool> stop{false};
    std::vector<std::thread> churners;
    for (int k = 0; k < phase.churners; ++k) {
        // Seeds are drawn here, on the calling thread, so the generator is never used by two
        // threads. The wrappers are needed because std::thread copies its arguments; the locals
        // they refer to outlive the threads, as both groups are joined before the return.
        churners.emplace_back(ChurnInstances, std::cref(target), random.Bits(), std::cref(stop), std::ref(phase),
                              std::ref(failure));
    }
    std::vector<std::thread> processors;
    for (int k = 0; k < phase.processors; ++k) {
        processors.emplace_back(ProcessRuns, std::cref(target), random.Bits(), std::ref(phase), std::ref(failure));
    }
    // Processors are joined before the churners are told to stop, so the churn lasts as long as
    // the processing. Joining the churners first would wait forever without a failure, as only
    // stop or a failure ends them.
    for (std::thread &thread : processors) {
        thread.join();
    }
    stop = true;
    for (std::thread &thread : churners) {
        thread.join();
    }
    *error = failure.Get();
    return error->empty();
}

std::string LevelText(const char *pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

} // namespace

std::vector<SCheck> CInstanceChecks::List() {
    return {{"instances", Instances}, {"unload", Unload}};
}

SCheckResult CInstanceChecks::Instances(const CValidationTarget &target, CValidationRandom &random) {
    // The first phase brings the process to its working level (the system's graph components
    // loaded, heaps grown); the second must leave handles and memory where the first left them.
    const int processors = target.Quick() ? 3 : 6;
    // A full phase makes 6 * 20 = 120 processing runs besides the churn, so one handle lost per
    // run would go far past the allowance of 16 below.
    const int runs = target.Quick() ? 4 : 20;
    const int churners = target.Quick() ? 2 : 3;
    std::string error;
    SPhase warm;
    warm.processors = processors;
    warm.runsPerProcessor = runs;
    warm.churners = churners;
    if (!RunPhase(target, random, warm, &error)) {
        return SCheckResult::Fail(error);
    }
    // RunPhase has joined its threads by now, so both measurements are taken with their instances
    // released.
    const SLevel before = MeasureLevel();
    SPhase measured;
    measured.processors = processors;
    measured.runsPerProcessor = runs;
    measured.churners = churners;
    if (!RunPhase(target, random, measured, &error)) {
        return SCheckResult::Fail(error);
    }
    const SLevel after = MeasureLevel();
    // Made signed before the subtraction: going from 103 handles to 100 must give -3, not a huge
    // unsigned number.
    const long handles = static_cast<long>(after.handles) - static_cast<long>(before.handles);
    const double megabytes = after.megabytes - before.megabytes;
    const int instances = measured.processed + measured.churned;
    const std::string figure = std::to_string(processors) + " processing and " + std::to_string(churners) +
                               " churning threads, " + std::to_string(instances) + " instances; handles " +
                               (handles >= 0 ? "+" : "") + std::to_string(handles) + ", memory " +
                               LevelText("%+.2f MB", megabytes);
    // Allowances for the system's own caches, far below what one leak per instance would give.
    if (handles > 16) {
        return SCheckResult::Fail("handles grow: " + figure);
    }
    if (megabytes > 4) {
        return SCheckResult::Fail("memory grows: " + figure);
    }
    return SCheckResult::Pass(figure);
}

// Takes the DLL's path from the default value of the class's InprocServer32 key and asks that DLL
// itself whether it still has objects in use.
SCheckResult CInstanceChecks::Unload(const CValidationTarget &target, CValidationRandom &) {
    const std::wstring key = L"CLSID\\" + FromUtf8(ClsidText(target.Clsid())) + L"\\InprocServer32";
    WCHAR path[MAX_PATH] = {};
    DWORD size = sizeof path;
    if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, path, &size) != ERROR_SUCCESS) {
        return SCheckResult::Fail("the class has no InprocServer32 key");
    }
    // For a DLL already in the process this adds a reference to the same module instead of loading
    // a second copy, so its answer covers the instances made here before. The reference also keeps
    // the code mapped during the calls below.
    HMODULE module = LoadLibraryW(path);
    if (!module) {
        return SCheckResult::Fail("cannot load " + ToUtf8(path));
    }
    using TCanUnloadNow = HRESULT(__stdcall *)();
    const auto canUnloadNow =
        reinterpret_cast<TCanUnloadNow>(reinterpret_cast<void *>(GetProcAddress(module, "DllCanUnloadNow")));
    HRESULT result = E_FAIL;
    if (canUnloadNow) {
        // Threads of the system's graph components may still be letting their last references go,
        // late on a loaded machine: up to 10 s.
        for (int attempt = 0; attempt < 500 && (result = canUnloadNow()) != S_OK; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // Given back before the verdicts, so that each return below leaves the module's count as it
    // was. From here on canUnloadNow is only compared with null, not called.
    FreeLibrary(module);
    if (!canUnloadNow) {
        return SCheckResult::Fail(ToUtf8(path) + " exports no DllCanUnloadNow");
    }
    if (result != S_OK) {
        return SCheckResult::Fail("DllCanUnloadNow gives " + DescribeResult(result) +
                                  " once every instance is released");
    }
    return SCheckResult::Pass("DllCanUnloadNow S_OK after every instance (" + ToUtf8(path) + ")");
}

} // namespace QuarvexHost
