#include "QuarvexHost/StreamControlChecks.h"

#include "QuarvexHost/CollectingRenderer.h"
#include "QuarvexHost/GraphRunner.h"
#include "QuarvexHost/PluginLocator.h"
#include "QuarvexHost/TestSignals.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace QuarvexHost {

namespace {

// What a call that must not wait for the stream may take on a loaded machine, at most.
constexpr double kCallLimitSeconds = 15;
// Blocks that reach the renderer before the host steps in, and the frames of a block.
constexpr int64_t kSamplesBeforeSteering = 8;
constexpr int kBlockFrames = 512;

// A call made on a thread of its own (COM initialised), waited for within the limit. A call that
// returned in time has its thread joined; one that did not is left behind on its thread. (Under
// Wine, a thread started just after a detached one ended can be lost before it runs: threads are
// detached only when they must be.)
class CTimedCall {
public:
    explicit CTimedCall(std::function<HRESULT()> call)
        : m_state(std::make_shared<SState>()), m_thread([state = m_state, call = std::move(call)] {
              CoInitializeEx(nullptr, COINIT_MULTITHREADED);
              const HRESULT result = call();
              CoUninitialize();
              std::lock_guard<std::mutex> lock(state->lock);
              state->result = result;
              state->done = true;
              state->changed.notify_all();
          }) {}
    CTimedCall(const CTimedCall &) = delete;
    CTimedCall &operator=(const CTimedCall &) = delete;
    ~CTimedCall() {
        if (m_thread.joinable())
            m_thread.detach();
    }

    // True, with the call's result and its seconds, once it returned within the limit.
    bool Wait(HRESULT *result, double *seconds) {
        const auto started = std::chrono::steady_clock::now();
        {
            std::unique_lock<std::mutex> lock(m_state->lock);
            if (!m_state->changed.wait_for(lock, std::chrono::duration<double>(kCallLimitSeconds),
                                           [this] { return m_state->done; })) {
                return false;
            }
            *result = m_state->result;
        }
        *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        m_thread.join();
        return true;
    }

private:
    struct SState {
        std::mutex lock;
        std::condition_variable changed;
        bool done = false;
        HRESULT result = S_OK;
    };
    std::shared_ptr<SState> m_state;
    std::thread m_thread;
};

// A call of one of the graph's interfaces that holds a reference of its own while it runs: a call
// left behind on its thread keeps what it calls alive, whatever the graph's teardown does meanwhile.
template <typename TInterface>
std::function<HRESULT()> HoldingCall(TInterface *object, HRESULT (STDMETHODCALLTYPE TInterface::*method)()) {
    object->AddRef();
    return [object, method] {
        const HRESULT result = (object->*method)();
        object->Release();
        return result;
    };
}

std::string Limit() {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", kCallLimitSeconds);
    return text;
}

std::string Milliseconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", seconds * 1000);
    return text;
}

// Runs noise through a new instance in the first accepted format, with the steering; false with
// the failure.
bool RunSteered(const CValidationTarget &target, CValidationRandom &random, const TSteer &steer, std::string *failure) {
    TFilter filter(target.Create(failure));
    if (!filter) {
        return false;
    }
    const std::vector<SAudioFormat> formats = target.AcceptedFormats(filter.get());
    if (formats.empty()) {
        *failure = "the plug-in accepts none of the validator's formats";
        return false;
    }
    const SAudioFormat &format = formats.front();
    const int64_t frames = (kSamplesBeforeSteering + 24) * kBlockFrames;
    const std::vector<uint8_t> noise = CTestSignals::Noise(format, frames, CTestSignals::kNoiseLevel, random);
    CGraphRunner runner = CValidationTarget::Runner(kBlockFrames);
    runner.SetSteering(kSamplesBeforeSteering, steer);
    SGraphOutput output;
    if (!runner.Run(filter.get(), format, noise, &output, failure)) {
        *failure = format.Describe() + ": " + *failure;
        return false;
    }
    return true;
}

} // namespace

std::vector<SCheck> CStreamControlChecks::List() {
    return {{"pause-held", PauseWhileHeld}, {"flush-held", FlushWhileHeld}};
}

// The renderer holds a sample back, with the plug-in's streaming thread inside its delivery, as a
// paused renderer does; the graph pauses (the renderer first, then the plug-in). Once the pause has
// returned the renderer lets the sample go and the graph runs again to the stream's end.
SCheckResult CStreamControlChecks::PauseWhileHeld(const CValidationTarget &target, CValidationRandom &random) {
    double paused = 0;
    const TSteer steer = [&paused](const SRunningGraph &graph, bool *, std::string *error) {
        if (!graph.renderer->WaitUntilHolding(kCallLimitSeconds)) {
            graph.renderer->LetGo();
            *error = "no sample reached the renderer to hold";
            return false;
        }
        CTimedCall pause(HoldingCall(graph.control, &IMediaControl::Pause));
        HRESULT result = S_OK;
        const bool returned = pause.Wait(&result, &paused);
        graph.renderer->LetGo();
        if (!returned) {
            // The sample let go, the pause goes on: the graph is torn down once it has ended.
            double late = 0;
            pause.Wait(&result, &late);
            *error = "pausing the running graph did not return within " + Limit() + " while the renderer held a sample";
            return false;
        }
        if (FAILED(result)) {
            *error = "pausing the running graph failed: " + DescribeResult(result);
            return false;
        }
        result = graph.control->Run();
        if (FAILED(result)) {
            *error = "the paused graph does not run again: " + DescribeResult(result);
            return false;
        }
        return true;
    };
    std::string failure;
    if (!RunSteered(target, random, steer, &failure)) {
        return SCheckResult::Fail(failure);
    }
    return SCheckResult::Pass("paused in " + Milliseconds(paused) + " while the renderer held a sample, then ran to the end");
}

// A seek flushes the stream from its source: the plug-in's input pin hears the flush while its
// streaming thread delivers into the renderer that holds a sample. The flush must reach the
// renderer (which lets the sample go) without waiting for that thread, and end.
SCheckResult CStreamControlChecks::FlushWhileHeld(const CValidationTarget &target, CValidationRandom &random) {
    double flushed = 0;
    const TSteer steer = [&flushed](const SRunningGraph &graph, bool *ended, std::string *error) {
        if (!graph.renderer->WaitUntilHolding(kCallLimitSeconds)) {
            graph.renderer->LetGo();
            *error = "no sample reached the renderer to hold";
            return false;
        }
        CTimedCall begin(HoldingCall(graph.pluginInput, &IPin::BeginFlush));
        HRESULT result = S_OK;
        if (!begin.Wait(&result, &flushed)) {
            graph.renderer->LetGo();
            // The sample let go, the flush goes on: the graph is torn down once it has ended.
            double late = 0;
            begin.Wait(&result, &late);
            *error = "BeginFlush did not return within " + Limit() + " while the renderer held a sample";
            return false;
        }
        graph.renderer->LetGo();
        if (FAILED(result)) {
            *error = "BeginFlush failed: " + DescribeResult(result);
            return false;
        }
        if (graph.renderer->FlushesBegun() != 1) {
            *error = "the flush did not reach the renderer";
            return false;
        }
        CTimedCall end(HoldingCall(graph.pluginInput, &IPin::EndFlush));
        double seconds = 0;
        if (!end.Wait(&result, &seconds)) {
            *error = "EndFlush did not return within " + Limit();
            return false;
        }
        if (FAILED(result) || graph.renderer->FlushesEnded() != 1) {
            *error = "the end of the flush did not reach the renderer: " + DescribeResult(result);
            return false;
        }
        // The source has seen its delivery refused by the flush and ended its stream.
        *ended = true;
        return true;
    };
    std::string failure;
    if (!RunSteered(target, random, steer, &failure)) {
        return SCheckResult::Fail(failure);
    }
    return SCheckResult::Pass("the flush reached the renderer in " + Milliseconds(flushed) +
                              " while it held a sample");
}

} // namespace QuarvexHost
