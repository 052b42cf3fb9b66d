/*
 * Hands out a fixed set of media samples whose buffers are cut from one memory block.
 * SetProperties stores the sizes, Commit builds the samples, GetBuffer takes one from the free
 * list and ReleaseBuffer puts it back. Decommit stops the handing out, and the memory goes once
 * the free list is complete again. One lock guards the properties, the committed flag and both
 * lists, and a condition variable links returning samples to waiting threads.
 */
#include "Platform/DirectShowBase/MemAllocator.h"

#include <vfwmsgs.h>

#include <new>

namespace DirectShowBase {

namespace {

// Holds an SRW lock exclusively for a scope.
class CExclusiveLock {
public:
    explicit CExclusiveLock(SRWLOCK &lock) : m_lock(lock) { AcquireSRWLockExclusive(&m_lock); }
    CExclusiveLock(const CExclusiveLock &) = delete;
    CExclusiveLock &operator=(const CExclusiveLock &) = delete;
    ~CExclusiveLock() { ReleaseSRWLockExclusive(&m_lock); }

private:
    SRWLOCK &m_lock;
};

} // namespace

CMemAllocator::CMemAllocator() : CUnknown(L"Memory allocator", nullptr) {}

CMemAllocator::~CMemAllocator() = default;

HRESULT CMemAllocator::NonDelegatingQueryInterface(REFIID id, void **result) {
    if (IsEqualIID(id, IID_IMemAllocator)) {
        return GetInterface(static_cast<IMemAllocator *>(this), result);
    }
    return CUnknown::NonDelegatingQueryInterface(id, result);
}

HRESULT CMemAllocator::SetProperties(ALLOCATOR_PROPERTIES *request, ALLOCATOR_PROPERTIES *actual) {
    if (!request || !actual) {
        return E_POINTER;
    }
    // The buffers' starts (after the prefix) fall on multiples of the alignment.
    if (request->cbAlign <= 0) {
        return VFW_E_BADALIGN;
    }
    if (request->cBuffers < 0 || request->cbBuffer < 0 || request->cbPrefix < 0) {
        return E_INVALIDARG;
    }
    CExclusiveLock lock(m_lock);
    if (m_committed) {
        return VFW_E_ALREADY_COMMITTED;
    }
    // After a decommit the old samples live on while one is still out, and Commit would reuse them
    // at their old size. With all returned both lists are empty and the test passes.
    if (m_free.size() != m_samples.size()) {
        return VFW_E_BUFFERS_OUTSTANDING;
    }
    m_properties = *request;
    *actual = m_properties;
    return S_OK;
}

HRESULT CMemAllocator::GetProperties(ALLOCATOR_PROPERTIES *properties) {
    if (!properties) {
        return E_POINTER;
    }
    CExclusiveLock lock(m_lock);
    *properties = m_properties;
    return S_OK;
}

HRESULT CMemAllocator::Commit() {
    CExclusiveLock lock(m_lock);
    if (m_properties.cBuffers <= 0 || m_properties.cbBuffer <= 0) {
        return VFW_E_SIZENOTSET;
    }
    // Buffers still out since a decommit are taken up again as they are.
    if (m_samples.empty()) {
        const size_t align = static_cast<size_t>(m_properties.cbAlign);
        const size_t prefix = static_cast<size_t>(m_properties.cbPrefix);
        // Rounds each slot up to a multiple of the alignment: 100 bytes without a prefix at
        // alignment 16 give (100 + 15) / 16 * 16 = 112.
        const size_t stride = (prefix + static_cast<size_t>(m_properties.cbBuffer) + align - 1) / align * align;
        const size_t count = static_cast<size_t>(m_properties.cBuffers);
        m_memory.reset(new (std::nothrow) BYTE[stride * count + align]);
        if (!m_memory) {
            return E_OUTOFMEMORY;
        }
        const auto address = reinterpret_cast<uintptr_t>(m_memory.get());
        // Moves up to the next multiple, using the spare align bytes allocated above. With
        // alignment 16 and an address 8 past a multiple it moves 8; the outer remainder turns a
        // full 16 into 0.
        BYTE *first = m_memory.get() + ((align - address % align) % align);
        m_samples.reserve(count);
        m_free.reserve(count);
        for (size_t k = 0; k < count; ++k) {
            m_samples.push_back(
                std::make_unique<CMediaSample>(this, first + k * stride + prefix, m_properties.cbBuffer));
            // m_samples owns the samples; m_free only points to those not handed out.
            m_free.push_back(m_samples.back().get());
        }
    }
    m_committed = true;
    return S_OK;
}

HRESULT CMemAllocator::Decommit() {
    {
        CExclusiveLock lock(m_lock);
        m_committed = false;
        FreeWhenIdle();
    }
    // Wakes all waiters, since each has to see the cleared flag and leave GetBuffer with
    // VFW_E_NOT_COMMITTED.
    WakeAllConditionVariable(&m_returned);
    return S_OK;
}

HRESULT CMemAllocator::GetBuffer(IMediaSample **sample, REFERENCE_TIME *, REFERENCE_TIME *, DWORD flags) {
    if (!sample) {
        return E_POINTER;
    }
    *sample = nullptr;
    CMediaSample *taken = nullptr;
    {
        CExclusiveLock lock(m_lock);
        // Tested again after each wake: the wait can end without a signal, or another thread may
        // have taken the buffer first.
        while (m_committed && m_free.empty()) {
            if (flags & AM_GBF_NOWAIT) {
                return VFW_E_TIMEOUT;
            }
            SleepConditionVariableSRW(&m_returned, &m_lock, INFINITE, 0);
        }
        if (!m_committed) {
            return VFW_E_NOT_COMMITTED;
        }
        taken = m_free.back();
        m_free.pop_back();
    }
    // Needs no lock, as the sample has left the free list and no other thread can be given it.
    taken->Reset();
    // Keeps the allocator alive while the sample is out; ReleaseBuffer gives this reference back.
    NonDelegatingAddRef();
    *sample = taken;
    return S_OK;
}

HRESULT CMemAllocator::ReleaseBuffer(IMediaSample *sample) {
    if (!sample) {
        return E_POINTER;
    }
    {
        CExclusiveLock lock(m_lock);
        m_free.push_back(static_cast<CMediaSample *>(sample));
        // After a decommit the last return deletes all samples, this one included, so the sample
        // must not be touched from here on.
        FreeWhenIdle();
    }
    // Must come before the release below, because the condition variable is a member of the
    // allocator.
    WakeConditionVariable(&m_returned);
    // The reference the sample held; the allocator may go with it.
    NonDelegatingRelease();
    return S_OK;
}

// Both lists have the same length exactly when no sample is out. The samples go before the memory
// their buffers lie in.
void CMemAllocator::FreeWhenIdle() {
    if (!m_committed && m_free.size() == m_samples.size()) {
        m_free.clear();
        m_samples.clear();
        m_memory.reset();
    }
}

HRESULT CreateMemAllocator(IMemAllocator **allocator) {
    if (!allocator) {
        return E_POINTER;
    }
    auto *created = new (std::nothrow) CMemAllocator();
    if (!created) {
        *allocator = nullptr;
        return E_OUTOFMEMORY;
    }
    return created->NonDelegatingQueryInterface(IID_IMemAllocator, reinterpret_cast<void **>(allocator));
}

} // namespace DirectShowBase
