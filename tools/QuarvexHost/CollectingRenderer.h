#pragma once

#include "QuarvexHost/AudioFormat.h"

#include "Platform/DirectShowBase/BaseFilter.h"
#include "Platform/DirectShowBase/BaseInputPin.h"
#include "Platform/DirectShowBase/CritSec.h"

#include <strmif.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace QuarvexHost {

class CCollectingRenderer;

// The times and size of one sample that reached the renderer.
struct SReceivedSample {
    bool timed = false;
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    long bytes = 0;
};

// Takes the audio of each sample that reaches a renderer, in the connection's format, in place of
// its memory; false when it cannot, which stops the stream with an error.
using TSampleSink = std::function<bool(const SAudioFormat &format, const uint8_t *bytes, size_t size)>;

// The renderer's input pin: accepts the audio encodings the host can write, keeps every sample
// that arrives and reports the end of stream to the graph.
class CCollectingRendererPin : public DirectShowBase::CBaseInputPin {
public:
    CCollectingRendererPin(CCollectingRenderer *renderer, DirectShowBase::CCritSec *lock);

    HRESULT CheckMediaType(const DirectShowBase::CMediaType *type) override;
    HRESULT SetMediaType(const DirectShowBase::CMediaType *type) override;
    HRESULT STDMETHODCALLTYPE Receive(IMediaSample *sample) override;
    HRESULT STDMETHODCALLTYPE EndOfStream() override;
    HRESULT STDMETHODCALLTYPE BeginFlush() override;
    HRESULT STDMETHODCALLTYPE EndFlush() override;

private:
    CCollectingRenderer *m_renderer;
};

// The end of the host's graph: a renderer that collects the processed audio in memory, or hands it
// on to a sink.
class CCollectingRenderer : public DirectShowBase::CBaseFilter, public IAMFilterMiscFlags {
public:
    CCollectingRenderer();

    DIRECTSHOWBASE_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID id, void **result) override;
    // The graph counts the renderers it waits for at the end of a stream by this flag.
    ULONG STDMETHODCALLTYPE GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }

    int GetPinCount() override { return 1; }
    DirectShowBase::CBasePin *GetPin(int index) override { return index == 0 ? &m_pin : nullptr; }
    IPin *InputPin() { return &m_pin; }
    HRESULT STDMETHODCALLTYPE Stop() override;

    // Holds a sample back as a renderer that plays in real time does while paused: the one that
    // arrives after the given number of samples waits in Receive, with the upstream streaming thread,
    // until LetGo, a flush or a stop. Samples are taken as they come unless told.
    void HoldFrom(int64_t samples) { m_holdFrom = samples; }
    void LetGo();
    // True once a sample waits in Receive, within the seconds.
    bool WaitUntilHolding(double seconds);
    // The flushes that began and ended.
    int FlushesBegun() const { return m_flushesBegun.load(); }
    int FlushesEnded() const { return m_flushesEnded.load(); }

    // The format of the connection, and what arrived; read them once the graph has stopped.
    const SAudioFormat &Format() const { return m_format; }
    const std::vector<uint8_t> &Samples() const { return m_samples; }
    const std::vector<SReceivedSample> &Received() const { return m_received; }
    // Hands over what arrived, leaving the renderer empty.
    std::vector<uint8_t> TakeSamples() { return std::move(m_samples); }
    // Room for the bytes expected, set aside before the graph runs, so that the audio is not
    // moved as it grows.
    void Reserve(size_t bytes) { m_samples.reserve(bytes); }
    // The audio goes to the sink as it arrives and is not kept; set before the graph runs.
    void SetSink(TSampleSink sink) { m_sink = std::move(sink); }
    // Keeps at most the frames (all when negative), then answers S_FALSE, which asks the upstream
    // filter to stop delivering: an effect's tail after the end of stream is cut there.
    void SetFrameLimit(int64_t frames) { m_frameLimit = frames; }
    bool EndOfStreamReceived() const { return m_ended.load(); }
    // The samples that have arrived, kept or not: the graph's progress.
    int64_t Arrived() const { return m_arrived.load(); }

private:
    friend class CCollectingRendererPin;

    // Waits, without the renderer's lock, for as long as the renderer holds its samples back.
    void WaitToRender();
    bool HoldsBack() const;
    void HoldChanged();

    DirectShowBase::CCritSec m_lock;
    std::mutex m_holdLock;
    std::condition_variable m_holdChanged;
    std::atomic<int64_t> m_holdFrom{-1};
    bool m_letGo = false;
    bool m_flushing = false;
    bool m_waiting = false;
    std::atomic<int> m_flushesBegun{0};
    std::atomic<int> m_flushesEnded{0};
    SAudioFormat m_format;
    std::vector<uint8_t> m_samples;
    TSampleSink m_sink;
    // The bytes kept, or handed to the sink.
    int64_t m_keptBytes = 0;
    std::vector<SReceivedSample> m_received;
    int64_t m_frameLimit = -1;
    std::atomic<bool> m_ended{false};
    std::atomic<int64_t> m_arrived{0};
    CCollectingRendererPin m_pin;
};

} // namespace QuarvexHost
