/*
 * Plays an input through one filter, placed between the host's source and renderer in a new filter
 * graph, and hands back what came out. Build fills an SGraph and makes the two connections from
 * the source onwards. Run then starts the graph and polls its events and the renderer's counters
 * on the calling thread, while the samples arrive on a streaming thread. Connect ends after Build.
 * Every return from either method passes through the destructor of SGraph, which stops and
 * releases whatever had been made by then.
 */
#include "QuarvexHost/GraphRunner.h"

#include "QuarvexHost/CollectingRenderer.h"
#include "QuarvexHost/PluginLocator.h"
#include "QuarvexHost/WaveSource.h"

#include <control.h>
#include <evcode.h>
#include <uuids.h>

#include <chrono>
#include <cstdio>

namespace QuarvexHost {

namespace {

// Null is skipped and the pointer is cleared, so a member that was never set, or was released
// before, does no harm here.
template <typename T> void ReleaseAndClear(T *&object) {
    if (object) {
        object->Release();
        object = nullptr;
    }
}

// The references of one run, released in reverse order of their making.
struct SGraph {
    IGraphBuilder *builder = nullptr;
    IMediaControl *control = nullptr;
    IMediaEvent *events = nullptr;
    // Both host filters are held by the reference Build takes on them, apart from the references
    // the graph takes.
    CWaveSource *source = nullptr;
    CCollectingRenderer *renderer = nullptr;
    IPin *pluginInput = nullptr;
    IPin *pluginOutput = nullptr;

    // Build may fail at any step, so each member may still be null. The graph is stopped first, so
    // that no sample is on its way while pins and filters are let go. The host's two filters come
    // last, after the graph that uses them.
    ~SGraph() {
        if (control) {
            control->Stop();
        }
        ReleaseAndClear(pluginOutput);
        ReleaseAndClear(pluginInput);
        ReleaseAndClear(events);
        ReleaseAndClear(control);
        ReleaseAndClear(builder);
        if (renderer) {
            renderer->NonDelegatingRelease();
        }
        if (source) {
            source->NonDelegatingRelease();
        }
    }
};

// Tells failures from other events: an empty text means that the run goes on, as for EC_COMPLETE,
// which ends in the default case. EC_ERROR_STILLPLAYING counts as a failure although the graph
// itself would play on.
std::string EventText(long code, LONG_PTR param) {
    switch (code) {
    case EC_ERRORABORT:
        return "the graph stopped on an error: " + DescribeResult(static_cast<HRESULT>(param));
    case EC_STREAM_ERROR_STOPPED:
        return "a stream stopped on an error: " + DescribeResult(static_cast<HRESULT>(param));
    case EC_USERABORT:
        return "the graph was aborted";
    case EC_ERROR_STILLPLAYING:
        return "the graph reported an error while playing: " + DescribeResult(static_cast<HRESULT>(param));
    default:
        return {};
    }
}

} // namespace

IPin *FindPin(IBaseFilter *filter, PIN_DIRECTION direction) {
    IEnumPins *pins = nullptr;
    if (FAILED(filter->EnumPins(&pins)) || !pins) {
        return nullptr;
    }
    IPin *found = nullptr;
    IPin *pin = nullptr;
    // Next hands over each pin with a reference. The match keeps it for the caller and ends the
    // loop; every other pin is released before the next is fetched.
    while (!found && pins->Next(1, &pin, nullptr) == S_OK) {
        PIN_DIRECTION pinDirection;
        if (SUCCEEDED(pin->QueryDirection(&pinDirection)) && pinDirection == direction) {
            found = pin;
        } else {
            pin->Release();
        }
    }
    pins->Release();
    return found;
}

namespace {

// Adds the host's source, the filter and the host's renderer to a new graph and connects them.
bool Build(SGraph &graph, IBaseFilter *filter, const SAudioFormat &format, const IAudioInput &input, int framesPerBlock,
           const TBeforeBlock &beforeBlock, std::string *error) {
    // COM must already be initialised on the calling thread.
    HRESULT result = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                      reinterpret_cast<void **>(&graph.builder));
    if (FAILED(result)) {
        *error = "the system's filter graph manager is not available: " + DescribeResult(result);
        return false;
    }
    // The object goes into the graph structure before anything below can fail, so the destructor
    // finds it on every path.
    graph.source = new CWaveSource(MakeAudioType(format), input, framesPerBlock, beforeBlock);
    graph.source->NonDelegatingAddRef();
    graph.renderer = new CCollectingRenderer();
    graph.renderer->NonDelegatingAddRef();

    result = graph.builder->AddFilter(graph.source, L"Wave source");
    if (SUCCEEDED(result)) {
        // The filter stays the caller's: the graph takes a reference of its own and SGraph never
        // releases this one.
        result = graph.builder->AddFilter(filter, L"Plug-in");
    }
    if (SUCCEEDED(result)) {
        result = graph.builder->AddFilter(graph.renderer, L"Collecting renderer");
    }
    if (FAILED(result)) {
        *error = "cannot add the filters to the graph: " + DescribeResult(result);
        return false;
    }
    // Both results are stored before they are tested, so when only one pin exists its reference is
    // still released.
    graph.pluginInput = FindPin(filter, PINDIR_INPUT);
    graph.pluginOutput = FindPin(filter, PINDIR_OUTPUT);
    if (!graph.pluginInput || !graph.pluginOutput) {
        *error = "the plug-in has no input or no output pin";
        return false;
    }
    // The null media type leaves the two pins to agree on one. The input is connected before the
    // output, because a transform filter usually derives its output types from its connected
    // input.
    result = graph.builder->ConnectDirect(graph.source->OutputPin(), graph.pluginInput, nullptr);
    if (FAILED(result)) {
        *error = "the plug-in does not accept " + format.Describe() + " (" + DescribeResult(result) +
                 "): the list command shows the formats it accepts";
        return false;
    }
    result = graph.builder->ConnectDirect(graph.pluginOutput, graph.renderer->InputPin(), nullptr);
    if (FAILED(result)) {
        *error = "the plug-in's output cannot be connected to the renderer: " + DescribeResult(result);
        return false;
    }
    return true;
}

} // namespace

// An input of no bytes is enough, as the graph is never started. The control member stays null, so
// the destructor skips Stop and only releases.
bool CGraphRunner::Connect(IBaseFilter *filter, const SAudioFormat &format, std::string *error) const {
    const std::vector<uint8_t> none;
    const CMemoryAudioInput input(none, format.BlockAlign());
    SGraph graph;
    return Build(graph, filter, format, input, m_framesPerBlock, {}, error);
}

// The temporary input lives until the whole call has returned, which covers the run. The empty
// sink sends the audio to the output's samples.
bool CGraphRunner::Run(IBaseFilter *filter, const SAudioFormat &format, const std::vector<uint8_t> &samples,
                       SGraphOutput *output, std::string *error) const {
    return Run(filter, format, CMemoryAudioInput(samples, format.BlockAlign()), {}, output, error);
}

// The output is written only after the loop has ended well; a failed run leaves it as the caller
// passed it.
bool CGraphRunner::Run(IBaseFilter *filter, const SAudioFormat &format, const IAudioInput &input, TSampleSink sink,
                       SGraphOutput *output, std::string *error) const {
    SGraph graph;
    if (!Build(graph, filter, format, input, m_framesPerBlock, m_beforeBlock, error)) {
        return false;
    }
    // An input of 44100 frames with a tail limit of 22050 keeps at most 66150 frames; a limit of 0
    // cuts at the input's length.
    if (m_tailLimit >= 0) {
        graph.renderer->SetFrameLimit(input.Frames() + m_tailLimit);
    }
    if (sink) {
        graph.renderer->SetSink(std::move(sink));
    } else {
        // The output is the input's length and an effect's tail, which is seldom longer.
        graph.renderer->Reserve(2 * static_cast<size_t>(input.Frames() * format.BlockAlign()));
    }
    HRESULT result = S_OK;
    IMediaFilter *clockless = nullptr;
    if (SUCCEEDED(graph.builder->QueryInterface(IID_IMediaFilter, reinterpret_cast<void **>(&clockless)))) {
        // Without a clock nothing waits for a sample's time, so the audio passes as fast as it is
        // processed. This has to happen before the graph runs. If the interface is missing, the
        // run goes on with the clock the graph chooses.
        clockless->SetSyncSource(nullptr);
        clockless->Release();
    }
    result = graph.builder->QueryInterface(IID_IMediaControl, reinterpret_cast<void **>(&graph.control));
    if (SUCCEEDED(result)) {
        result = graph.builder->QueryInterface(IID_IMediaEvent, reinterpret_cast<void **>(&graph.events));
    }
    if (FAILED(result)) {
        *error = "the graph has no media control: " + DescribeResult(result);
        return false;
    }

    // Set before the start, or the streaming thread could get past the sample that is to be held.
    if (m_steer) {
        graph.renderer->HoldFrom(m_steerAfter);
    }
    const auto started = std::chrono::steady_clock::now();
    result = graph.control->Run();
    if (FAILED(result)) {
        *error = "the graph does not run: " + DescribeResult(result);
        return false;
    }
    // The renderer's own flag is watched too: the graph manager's EC_COMPLETE waits for every
    // renderer it counts, which may not be ours alone. The time limit runs from the last sample that
    // arrived: a long stream in small blocks takes long on a loaded machine, a stalled one hangs.
    bool complete = false;
    // Without a steering function this starts out true, which skips the block below.
    bool steered = !m_steer;
    int64_t arrived = 0;
    auto progressed = started;
    while (!complete) {
        // Called at most once, on this thread. A stream that ends with fewer samples than this
        // never gets here.
        if (!steered && graph.renderer->Arrived() >= m_steerAfter) {
            steered = true;
            bool ended = false;
            if (!m_steer({graph.control, graph.renderer, graph.pluginInput}, &ended, error)) {
                return false;
            }
            // Leaves by the same way as a finished stream: what has arrived so far is collected
            // below.
            if (ended) {
                break;
            }
            // The time spent steering does not count towards the timeout.
            progressed = std::chrono::steady_clock::now();
        }
        long code = 0;
        LONG_PTR param1 = 0;
        LONG_PTR param2 = 0;
        // Waits up to 20 ms for an event, which also paces the loop; without an event the checks
        // below still run.
        if (graph.events->GetEvent(&code, &param1, &param2, 20) == S_OK) {
            graph.events->FreeEventParams(code, param1, param2);
            const std::string failure = EventText(code, param1);
            if (!failure.empty()) {
                *error = failure;
                return false;
            }
            complete = code == EC_COMPLETE;
        }
        const auto now = std::chrono::steady_clock::now();
        if (graph.renderer->Arrived() != arrived) {
            arrived = graph.renderer->Arrived();
            progressed = now;
        }
        if (!complete && graph.renderer->EndOfStreamReceived()) {
            complete = true;
        }
        // With a timeout of 60 s and the last sample 10 s after the start, the run fails shortly
        // after 70 s, however long the whole stream is.
        if (!complete && std::chrono::duration<double>(now - progressed).count() > m_timeoutSeconds) {
            char seconds[32];
            // %g drops needless zeros: 60 is printed as "60" and 0.5 as "0.5".
            std::snprintf(seconds, sizeof seconds, "%g", m_timeoutSeconds);
            *error = std::string("the graph delivered nothing for ") + seconds + " s before the end of the stream";
            return false;
        }
    }
    // Taken before Stop, so the time to stop the graph is left out; time spent steering is
    // included.
    output->seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Stopping comes before the results are read, so that no sample is delivered while they are
    // taken out of the renderer.
    graph.control->Stop();
    output->format = graph.renderer->Format();
    output->samples = graph.renderer->TakeSamples();
    output->received = graph.renderer->Received();
    return true;
}

} // namespace QuarvexHost
