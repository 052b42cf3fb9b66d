/*
 * RunEditor checks the arguments, files, plug-in and input format, then opens the property page
 * and times each opening. While it pumps the window's messages on the calling thread, CStreaming
 * plays the input through the same filter on another thread. The picture is captured while that
 * stream still exists, but is committed only after the stream has ended and reported no error. The
 * timings are printed last, so a failure on the way leaves only its error message and an exit
 * code.
 */
#include "QuarvexHost/EditorCommand.h"

#include "QuarvexHost/AcceptedFormats.h"
#include "QuarvexHost/GraphRunner.h"
#include "QuarvexHost/HostArguments.h"
#include "QuarvexHost/HostCommands.h"
#include "QuarvexHost/Interruption.h"
#include "QuarvexHost/PluginLocator.h"
#include "QuarvexHost/PropertyPageFrame.h"
#include "QuarvexHost/UserFiles.h"
#include "QuarvexHost/ValidationTarget.h"
#include "QuarvexHost/WaveFileInput.h"

#include <objbase.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace QuarvexHost {

namespace {

// QueryPerformanceCounter counts ticks of a fixed frequency: 25,000 ticks at 10,000,000 per second
// are 2.5 ms.
double Milliseconds(const LARGE_INTEGER &start, const LARGE_INTEGER &end) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The processor time the calling thread has used, in seconds.
double ThreadSeconds() {
    FILETIME created, ended, kernel, user;
    GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel, &user);
    // A FILETIME counts units of 100 ns in two 32-bit halves, so the halves are joined before
    // scaling: 10,000,000 units are 1 second.
    auto seconds = [](const FILETIME &time) {
        return static_cast<double>((static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime) * 1e-7;
    };
    return seconds(kernel) + seconds(user);
}

// The input played through the plug-in on a thread of its own, over and over at the pace of real
// time, until it is stopped: the plug-in's meters move while its editor is open.
class CStreaming {
public:
    CStreaming(IBaseFilter *filter, const CWaveFileInput &input) : m_filter(filter), m_input(input) {
        m_thread = std::thread([this] { Run(); });
    }
    CStreaming(const CStreaming &) = delete;
    CStreaming &operator=(const CStreaming &) = delete;
    ~CStreaming() {
        m_stop = true;
        m_thread.join();
    }
    const std::string &Error() const { return m_error; }

private:
    // Each turn of the loop plays the whole input with a new runner and a new start time. A failed
    // pass stores its error and ends the loop, so playback does not resume.
    void Run() {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        const SAudioFormat &format = m_input.Format();
        while (!m_stop) {
            const auto start = std::chrono::steady_clock::now();
            CGraphRunner runner(1024, 30);
            runner.SetTailLimit(0);
            // A block is held until its first frame is due: at 48000 Hz, frame 24000 waits until
            // 0.5 s after the pass began. The short sleeps let a stop be noticed soon, and after
            // it no block waits any more, so the rest of the pass runs unpaced.
            runner.SetBeforeBlock([&](int64_t firstFrame) {
                const auto due = start + std::chrono::duration<double>(firstFrame / format.sampleRate);
                while (!m_stop && std::chrono::steady_clock::now() < due)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            });
            SGraphOutput output;
            std::string error;
            // The sink accepts and drops the processed audio; the pass matters only for what it
            // does to the plug-in.
            if (!runner.Run(
                    m_filter, format, m_input, [](const SAudioFormat &, const uint8_t *, size_t) { return true; },
                    &output, &error)) {
                m_error = error;
                break;
            }
        }
        CoUninitialize();
    }

    IBaseFilter *m_filter;
    const CWaveFileInput &m_input;
    std::atomic<bool> m_stop{false};
    std::string m_error;
    std::thread m_thread;
};

} // namespace

int RunEditor(const SHostArguments &arguments, std::ostream &out, std::ostream &errors) {
    std::string error;
    // It holds error by reference and prints its text at the time of the call, so error must be
    // filled in before fail is called.
    auto fail = [&errors, &error](int code) {
        errors << "QuarvexHost: " << error << "\n";
        return code;
    };
    // The files, the plug-in and the input's format are checked as process checks them, before the
    // editor opens.
    if (!CheckFileRoles(arguments, &error))
        return fail(kExitUsage);
    if (!arguments.capture.empty())
        SetRunOutputs({arguments.capture});
    CWaveFileInput input;
    bool unsupported = false;
    // An input in an unsupported format ends with the usage code, other failures to open it with
    // the failure code.
    if (!arguments.input.empty() && !input.Open(arguments.input, &error, &unsupported))
        return fail(unsupported ? kExitUsage : kExitFailure);
    CPendingFile picture;
    if (!arguments.capture.empty() && !picture.Open(arguments.capture, &error))
        return fail(kExitFailure);
    bool unknown = false;
    TFilter filter(CPluginLocator::Create(arguments.plugin, &error, &unknown));
    if (!filter)
        return fail(unknown ? kExitUsage : kExitFailure);
    if (!arguments.input.empty() &&
        !CheckAccepted(filter.get(), arguments.plugin, arguments.input, input.Format(), &error))
        return fail(kExitUsage);
    // Everything that can be checked without a window has been checked by now, and the picture has
    // not been committed.
    if (arguments.checkOnly)
        return kExitSuccess;
    CPropertyPageFrame frame;
    LARGE_INTEGER start, shown;
    QueryPerformanceCounter(&start);
    if (!frame.Open(filter.get(), arguments.plugin, &error))
        return fail(kExitFailure);
    QueryPerformanceCounter(&shown);
    std::string cropped;
    if (arguments.capture.empty() && !frame.ShowsWholePage(&cropped))
        errors << "QuarvexHost: " << cropped << "\n";
    std::vector<double> opens = {Milliseconds(start, shown)};
    // The count starts at 1 because the first opening is already in opens. Closing the page and
    // handling its pending messages come before the clock is read, so only the reopening is timed.
    for (int k = 1; k < arguments.opens; ++k) {
        frame.Deactivate();
        frame.Pump(0);
        QueryPerformanceCounter(&start);
        if (!frame.Reopen(&error))
            return fail(kExitFailure);
        QueryPerformanceCounter(&shown);
        opens.push_back(Milliseconds(start, shown));
    }

    // Without a picture to take the editor stays until its window is closed.
    const double seconds = arguments.editorSeconds >= 0 ? arguments.editorSeconds : arguments.capture.empty() ? -1 : 2;
    double busy = 0;
    double elapsed = 0;
    // A window closed before its time takes no picture.
    bool captured = false;
    {
        // This scope ends the stream: leaving it, by a return as well, destroys CStreaming and so
        // joins its thread while the filter and the input still exist.
        std::unique_ptr<CStreaming> streaming;
        if (!arguments.input.empty())
            streaming = std::make_unique<CStreaming>(filter.get(), input);
        const double threadStart = ThreadSeconds();
        const auto wallStart = std::chrono::steady_clock::now();
        // Pump stands first so that the window runs even when no picture is wanted. With -1
        // seconds it lasts until the window is closed.
        captured = frame.Pump(seconds) && !arguments.capture.empty();
        // Only this thread's processor time is counted, so the audio work on the streaming thread
        // stays out of the figure.
        busy = ThreadSeconds() - threadStart;
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        if (captured && !frame.Capture(picture, &error))
            return fail(kExitFailure);
        if (streaming && !streaming->Error().empty()) {
            error = "streaming " + arguments.input + " through the plug-in failed: " + streaming->Error();
            return fail(kExitFailure);
        }
    }
    if (captured) {
        COutputsReplacement replacement;
        if (!replacement.Commit(picture, &error))
            return fail(kExitFailure);
    }
    char line[160];
    if (opens.size() == 1) {
        std::snprintf(line, sizeof line, "editor open: %.1f ms\n", opens[0]);
    } else {
        // The first opening loads what later ones find ready: it is shown apart.
        const double first = opens[0];
        // Sorting loses the place of the first opening, which is why it was copied before. For an
        // even count the upper middle value is shown: 300, 40, 50 and 45 ms sort to 40, 45, 50,
        // 300 and give 50.
        std::sort(opens.begin(), opens.end());
        std::snprintf(line, sizeof line, "editor open: median %.1f ms over %d openings (the first %.1f ms)\n",
                      opens[opens.size() / 2], static_cast<int>(opens.size()), first);
    }
    out << line;
    // Guards the division below. 0.3 s of processor time over 2 s prints as 15.0 %.
    if (elapsed > 0) {
        std::snprintf(line, sizeof line, "editor thread%s: %.1f %% of a core over %.1f s\n",
                      arguments.input.empty() ? "" : " while streaming", 100.0 * busy / elapsed, elapsed);
        out << line;
    }
    if (captured)
        out << "picture of the editor written to " << arguments.capture << "\n";
    return kExitSuccess;
}

} // namespace QuarvexHost
