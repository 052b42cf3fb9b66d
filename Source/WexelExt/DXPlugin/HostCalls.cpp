#include "WexelExt/DXPlugin/HostCalls.h"

namespace WexelExt {
namespace DXPlugin {

namespace {

// The innermost call of a filter on this thread; each scope keeps the one around it.
thread_local CHostCallScope *t_innermostHostCallScope = nullptr;

size_t PowerOfTwoAtLeast(size_t count) {
    size_t size = 1;
    while (size < count)
        size *= 2;
    return size;
}

} // namespace

CHostCalls::CHostCalls(size_t capacity) : m_mask(PowerOfTwoAtLeast(capacity) - 1), m_cells(new SCell[m_mask + 1]) {
    for (size_t i = 0; i <= m_mask; ++i)
        m_cells[i].sequence.store(i, std::memory_order_relaxed);
}

void CHostCalls::SetDeliverer(TDeliver deliver, void *context, IUnknown *owner) {
    m_deliver = deliver;
    m_context = context;
    m_owner = owner;
}

bool CHostCalls::IsInsideOnThisThread() const {
    for (const CHostCallScope *scope = t_innermostHostCallScope; scope; scope = scope->m_outer)
        if (&scope->m_calls == this)
            return true;
    return false;
}

bool CHostCalls::Defer(THostCall kind, const DWORD *indices, DWORD count, const float *values) {
    if (!IsInsideOnThisThread())
        return false;
    for (DWORD i = 0; i < count; ++i)
        if (!Push({kind, indices[i], values ? values[i] : 0.0f, {}}))
            ++m_dropped;
    return true;
}

bool CHostCalls::Defer(const MfxEvent &event) {
    if (!IsInsideOnThisThread())
        return false;
    if (!Push({THostCall::kMIDIEvent, 0, 0.0f, event}))
        ++m_dropped;
    return true;
}

void CHostCalls::Deliver() {
    if (!m_deliver || IsInsideOnThisThread() || m_pushAt.load() == m_popAt.load())
        return;
    // The owner may be gone once its reference is let go: nothing of this object is touched after.
    IUnknown *owner = m_owner;
    if (owner)
        owner->AddRef();
    // One thread delivers at a time, so that the host hears each parameter's calls in order; a
    // thread that finds another delivering leaves its calls to it, which looks again once done.
    while (m_pushAt.load() != m_popAt.load()) {
        if (m_delivering.exchange(true))
            break;
        SHostCall call;
        while (Pop(call))
            m_deliver(m_context, call);
        m_delivering.store(false);
    }
    if (owner)
        owner->Release();
}

// A bounded queue for several producers and consumers: each cell's sequence tells whether it is
// free for the position being written or holds the one being read.
bool CHostCalls::Push(const SHostCall &call) {
    size_t position = m_pushAt.load(std::memory_order_relaxed);
    for (;;) {
        SCell &cell = m_cells[position & m_mask];
        const size_t sequence = cell.sequence.load(std::memory_order_acquire);
        const auto difference = static_cast<std::ptrdiff_t>(sequence - position);
        if (difference == 0) {
            if (m_pushAt.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
                cell.call = call;
                cell.sequence.store(position + 1, std::memory_order_release);
                return true;
            }
        } else if (difference < 0) {
            return false;
        } else {
            position = m_pushAt.load(std::memory_order_relaxed);
        }
    }
}

bool CHostCalls::Pop(SHostCall &call) {
    size_t position = m_popAt.load(std::memory_order_relaxed);
    for (;;) {
        SCell &cell = m_cells[position & m_mask];
        const size_t sequence = cell.sequence.load(std::memory_order_acquire);
        const auto difference = static_cast<std::ptrdiff_t>(sequence - (position + 1));
        if (difference == 0) {
            if (m_popAt.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
                call = cell.call;
                cell.sequence.store(position + m_mask + 1, std::memory_order_release);
                return true;
            }
        } else if (difference < 0) {
            return false;
        } else {
            position = m_popAt.load(std::memory_order_relaxed);
        }
    }
}

CHostCallScope::CHostCallScope(CHostCalls &calls) : m_calls(calls), m_outer(t_innermostHostCallScope) {
    t_innermostHostCallScope = this;
}

CHostCallScope::~CHostCallScope() {
    t_innermostHostCallScope = m_outer;
    m_calls.Deliver();
}

} // namespace DXPlugin
} // namespace WexelExt
