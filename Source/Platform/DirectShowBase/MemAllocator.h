#pragma once

#include "Platform/DirectShowBase/MediaSample.h"
#include "Platform/DirectShowBase/Unknown.h"

#include <windows.h>
#include <strmif.h>

#include <memory>
#include <vector>

namespace DirectShowBase {

// A memory allocator of the filter's own, which input pins offer and output pins fall back to: a
// set number of equal buffers in one block, handed out as media samples. Taking and returning a
// buffer costs no call into the system while buffers are free (a thread waits only when all are
// out), where the system's allocator signals a semaphore for each. Each sample out holds a
// reference on the allocator; the memory goes at Decommit, or once the last sample out returns.
class CMemAllocator : public CUnknown, public IMemAllocator {
public:
    CMemAllocator();
    ~CMemAllocator() override;

    DIRECTSHOWBASE_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID id, void **result) override;

    // IMemAllocator
    HRESULT STDMETHODCALLTYPE SetProperties(ALLOCATOR_PROPERTIES *request, ALLOCATOR_PROPERTIES *actual) override;
    HRESULT STDMETHODCALLTYPE GetProperties(ALLOCATOR_PROPERTIES *properties) override;
    HRESULT STDMETHODCALLTYPE Commit() override;
    HRESULT STDMETHODCALLTYPE Decommit() override;
    // Waits for a free buffer unless AM_GBF_NOWAIT is given; VFW_E_NOT_COMMITTED once decommitted,
    // also for a thread that was waiting. The times are not used.
    HRESULT STDMETHODCALLTYPE GetBuffer(IMediaSample **sample, REFERENCE_TIME *start, REFERENCE_TIME *stop,
                                        DWORD flags) override;
    // Takes back a sample of this allocator whose last reference went.
    HRESULT STDMETHODCALLTYPE ReleaseBuffer(IMediaSample *sample) override;

private:
    // Frees the buffers once decommitted and none is out; under the lock.
    void FreeWhenIdle();

    SRWLOCK m_lock = SRWLOCK_INIT;
    CONDITION_VARIABLE m_returned = CONDITION_VARIABLE_INIT;
    ALLOCATOR_PROPERTIES m_properties{};
    bool m_committed = false;
    std::unique_ptr<BYTE[]> m_memory;
    std::vector<std::unique_ptr<CMediaSample>> m_samples;
    std::vector<CMediaSample *> m_free;
};

// A new allocator of the filter's own, with a reference for the caller.
HRESULT CreateMemAllocator(IMemAllocator **allocator);

} // namespace DirectShowBase
