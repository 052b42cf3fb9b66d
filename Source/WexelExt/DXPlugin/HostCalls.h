#pragma once

#include "Platform/DXiHost/MfxEvents.h"

#include <atomic>
#include <cstddef>
#include <memory>

namespace WexelExt {
namespace DXPlugin {

// What the plug-in tells the host: through its user-interface callback, or a MIDI event for the
// event sink of a soft-synth host.
enum class THostCall : unsigned char { kBeginCapture, kChanged, kEndCapture, kMIDIEvent };

// One call to the host: a parameter's index and value, or the MIDI event.
struct SHostCall {
    THostCall kind;
    DWORD index;
    float value;
    MfxEvent event;
};

// The calls to the host that arise while the filter holds a lock (output automation, MIDI control
// and the DSP's MIDI output on the streaming thread, captures taken and released as the filter
// pauses and stops, a loaded state): they wait in a queue of fixed size, taken without
// allocating or waiting, until the thread that made them leaves the filter's outermost call, and
// are made then, with no lock held, while a reference on the queue's owner (the filter) is held: a
// host that lets its last reference go inside one of the calls frees nothing under the loop.
// Elsewhere (the editor, the worker thread) calls go straight on.
class CHostCalls {
public:
    // The deliverer makes one queued call; it is the filter's.
    using TDeliver = void (*)(void *context, const SHostCall &call);

    explicit CHostCalls(size_t capacity = 4096);
    CHostCalls(const CHostCalls &) = delete;
    CHostCalls &operator=(const CHostCalls &) = delete;

    // The owner, when given, is the object whose lifetime holds the queue's.
    void SetDeliverer(TDeliver deliver, void *context, IUnknown *owner = nullptr);
    // True when the calling thread is inside a call of the filter: the calls are queued (or
    // dropped, once the queue is full).
    bool Defer(THostCall kind, const DWORD *indices, DWORD count, const float *values);
    bool Defer(const MfxEvent &event);
    // Makes the queued calls, in order, unless the thread is still inside a call of the filter.
    void Deliver();
    // Calls dropped because the queue was full.
    size_t Dropped() const { return m_dropped.load(); }

private:
    friend class CHostCallScope;
    struct SCell {
        std::atomic<size_t> sequence;
        SHostCall call;
    };

    bool Push(const SHostCall &call);
    bool Pop(SHostCall &call);
    bool IsInsideOnThisThread() const;

    const size_t m_mask;
    std::unique_ptr<SCell[]> m_cells;
    std::atomic<size_t> m_pushAt{0};
    std::atomic<size_t> m_popAt{0};
    std::atomic<bool> m_delivering{false};
    std::atomic<size_t> m_dropped{0};
    TDeliver m_deliver = nullptr;
    void *m_context = nullptr;
    IUnknown *m_owner = nullptr;
};

// One call of the filter on the calling thread: the host's calls it gives rise to are queued and,
// when the outermost call of the same filter on this thread ends, made. Built before any lock of
// the call is taken, so that it ends after they are let go.
class CHostCallScope {
public:
    explicit CHostCallScope(CHostCalls &calls);
    CHostCallScope(const CHostCallScope &) = delete;
    CHostCallScope &operator=(const CHostCallScope &) = delete;
    ~CHostCallScope();

private:
    friend class CHostCalls;
    CHostCalls &m_calls;
    CHostCallScope *m_outer;
};

} // namespace DXPlugin
} // namespace WexelExt
