/*
 * Checks the layer's memory allocator and the samples it hands out, from setting the properties to
 * destruction. An allocator takes its properties while decommitted, is then committed, and lends
 * its buffers through GetBuffer until they come back by Release. CAllocator holds the test's
 * reference and does the first two steps in Ready. Several tests use a single buffer, so that the
 * second request has to wait for, or reuse, the first one's sample.
 */
#include "Platform/DirectShowBase/MemAllocator.h"

#include "TestFilters.h"

#include <gtest/gtest.h>

#include <vfwmsgs.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <set>
#include <thread>
#include <vector>

namespace MemAllocatorTest {

namespace {

// A new allocator of the layer's own, released at the end of the scope.
class CAllocator {
public:
    CAllocator() { EXPECT_EQ(S_OK, DirectShowBase::CreateMemAllocator(&m_allocator)); }
    // A copy would hold the same pointer without a reference of its own, and both destructors
    // would release it.
    CAllocator(const CAllocator &) = delete;
    CAllocator &operator=(const CAllocator &) = delete;
    ~CAllocator() {
        if (m_allocator) {
            m_allocator->Release();
        }
    }
    IMemAllocator *operator->() const { return m_allocator; }
    IMemAllocator *Get() const { return m_allocator; }
    // Sets the properties and commits.
    HRESULT Ready(long buffers, long size, long align = 1, long prefix = 0) {
        // The order follows the structure: number of buffers, size, alignment, prefix.
        ALLOCATOR_PROPERTIES request{buffers, size, align, prefix};
        ALLOCATOR_PROPERTIES actual{};
        const HRESULT result = m_allocator->SetProperties(&request, &actual);
        // A refused request is returned before the commit, so the caller sees the result of the
        // step that failed first.
        return FAILED(result) ? result : m_allocator->Commit();
    }
    // Passes the reference to the caller. The null left behind keeps the destructor from releasing
    // it again.
    IMemAllocator *Detach() {
        IMemAllocator *allocator = m_allocator;
        m_allocator = nullptr;
        return allocator;
    }

private:
    IMemAllocator *m_allocator = nullptr;
};

} // namespace

// What SetProperties, Commit and GetBuffer refuse, each with its own result.
TEST(MemAllocator, RefusesWhatItCannotDo) {
    CAllocator allocator;
    IMediaSample *sample = nullptr;
    EXPECT_EQ(VFW_E_NOT_COMMITTED, allocator->GetBuffer(&sample, nullptr, nullptr, 0));
    EXPECT_EQ(nullptr, sample);
    // No properties have been set yet, so there is no buffer size to allocate.
    EXPECT_EQ(VFW_E_SIZENOTSET, allocator->Commit());
    const long alignments[] = {0, -4};
    for (long align : alignments) {
        ALLOCATOR_PROPERTIES request{2, 64, align, 0};
        ALLOCATOR_PROPERTIES actual{};
        EXPECT_EQ(VFW_E_BADALIGN, allocator->SetProperties(&request, &actual)) << "alignment " << align;
    }
    // The same allocator must still work after the refusals above.
    ASSERT_EQ(S_OK, allocator.Ready(1, 64));
    ALLOCATOR_PROPERTIES request{2, 128, 1, 0};
    ALLOCATOR_PROPERTIES actual{};
    EXPECT_EQ(VFW_E_ALREADY_COMMITTED, allocator->SetProperties(&request, &actual));
    ASSERT_EQ(S_OK, allocator->GetBuffer(&sample, nullptr, nullptr, 0));
    EXPECT_EQ(S_OK, allocator->Decommit());
    // Decommitting is not enough: the sample still out uses the old memory, so the properties stay
    // fixed until it is released. The same request then succeeds.
    EXPECT_EQ(VFW_E_BUFFERS_OUTSTANDING, allocator->SetProperties(&request, &actual));
    sample->Release();
    EXPECT_EQ(S_OK, allocator->SetProperties(&request, &actual));
    EXPECT_EQ(2, actual.cBuffers);
    EXPECT_EQ(128, actual.cbBuffer);
}

// Every buffer is a block of its own of the size asked for, its start (after the prefix) aligned;
// with all of them out a caller that will not wait is told so, and a returned one is handed out again.
TEST(MemAllocator, HandsOutDistinctAlignedBuffersAndTakesThemBack) {
    CAllocator allocator;
    ASSERT_EQ(S_OK, allocator.Ready(4, 1000, 64, 16));
    std::vector<IMediaSample *> samples;
    std::set<BYTE *> starts;
    for (int k = 0; k < 4; ++k) {
        IMediaSample *sample = nullptr;
        // Not waiting turns a missing buffer into a failed check, where a blocking call would hang
        // the test.
        ASSERT_EQ(S_OK, allocator->GetBuffer(&sample, nullptr, nullptr, AM_GBF_NOWAIT));
        BYTE *data = nullptr;
        ASSERT_EQ(S_OK, sample->GetPointer(&data));
        // Takes the 16-byte prefix off to reach the start of the block, which is what has to be a
        // multiple of 64. A block at 0x1000 thus has its data at 0x1010.
        EXPECT_EQ(0u, (reinterpret_cast<uintptr_t>(data) - 16) % 64);
        EXPECT_EQ(1000, sample->GetSize());
        EXPECT_EQ(1000, sample->GetActualDataLength());
        // Writes the full size, so that a buffer shorter than it claims has a chance to show up.
        std::fill_n(data, 1000, static_cast<BYTE>(k));
        starts.insert(data);
        samples.push_back(sample);
    }
    for (BYTE *start : starts) {
        // Compares each start with the next higher one in the sorted set. The gap must hold 1000
        // bytes of data and the 16-byte prefix of the next block, hence 1016; the last start has
        // no successor.
        EXPECT_TRUE(starts.upper_bound(start) == starts.end() || *starts.upper_bound(start) >= start + 1016);
    }
    IMediaSample *none = nullptr;
    EXPECT_EQ(VFW_E_TIMEOUT, allocator->GetBuffer(&none, nullptr, nullptr, AM_GBF_NOWAIT));
    BYTE *returned = nullptr;
    samples[2]->GetPointer(&returned);
    samples[2]->Release();
    IMediaSample *again = nullptr;
    ASSERT_EQ(S_OK, allocator->GetBuffer(&again, nullptr, nullptr, AM_GBF_NOWAIT));
    BYTE *data = nullptr;
    again->GetPointer(&data);
    // Three of the four buffers are still out, so the one just returned is the only one that can
    // come back.
    EXPECT_EQ(returned, data);
    // Replaces the pointer already released, so that the loop below releases each held sample
    // once.
    samples[2] = again;
    for (IMediaSample *sample : samples) {
        sample->Release();
    }
}

// A caller waiting for a buffer gets the next one returned, and is let go empty-handed by a decommit.
TEST(MemAllocator, AWaitingCallerGetsAReturnedBufferOrTheDecommit) {
    CAllocator allocator;
    ASSERT_EQ(S_OK, allocator.Ready(1, 64));
    IMediaSample *held = nullptr;
    ASSERT_EQ(S_OK, allocator->GetBuffer(&held, nullptr, nullptr, 0));
    // Asks without AM_GBF_NOWAIT, so it blocks while the buffer is out. It releases what it gets
    // at once, which leaves the buffer free for the second half of the test.
    auto wait = [&allocator] {
        IMediaSample *sample = nullptr;
        const HRESULT result = allocator->GetBuffer(&sample, nullptr, nullptr, 0);
        if (sample) {
            sample->Release();
        }
        return result;
    };
    std::future<HRESULT> waiting = std::async(std::launch::async, wait);
    // Still not ready after 100 ms: the caller is blocked and has not been refused.
    EXPECT_EQ(std::future_status::timeout, waiting.wait_for(std::chrono::milliseconds(100)));
    held->Release();
    // The limit of 10 seconds makes a lost wake-up fail here before get could block for good.
    ASSERT_EQ(std::future_status::ready, waiting.wait_for(std::chrono::seconds(10)));
    EXPECT_EQ(S_OK, waiting.get());

    ASSERT_EQ(S_OK, allocator->GetBuffer(&held, nullptr, nullptr, 0));
    waiting = std::async(std::launch::async, wait);
    EXPECT_EQ(std::future_status::timeout, waiting.wait_for(std::chrono::milliseconds(100)));
    // The buffer is still held, so the waiting caller can be woken by the decommit alone.
    EXPECT_EQ(S_OK, allocator->Decommit());
    ASSERT_EQ(std::future_status::ready, waiting.wait_for(std::chrono::seconds(10)));
    EXPECT_EQ(VFW_E_NOT_COMMITTED, waiting.get());
    // Returned after the decommit, which a sample that is out must survive.
    held->Release();
}

// A sample handed out again carries nothing of its last holder: no times, flags or media type,
// and the whole buffer as its data.
TEST(MemAllocator, ASampleHandedOutAgainIsClear) {
    CAllocator allocator;
    // With one buffer, the second GetBuffer has to hand out what the first holder changed.
    ASSERT_EQ(S_OK, allocator.Ready(1, 256));
    IMediaSample *sample = nullptr;
    ASSERT_EQ(S_OK, allocator->GetBuffer(&sample, nullptr, nullptr, 0));
    REFERENCE_TIME start = 100;
    REFERENCE_TIME stop = 200;
    EXPECT_EQ(S_OK, sample->SetTime(&start, &stop));
    EXPECT_EQ(S_OK, sample->SetSyncPoint(TRUE));
    EXPECT_EQ(S_OK, sample->SetPreroll(TRUE));
    EXPECT_EQ(S_OK, sample->SetDiscontinuity(TRUE));
    EXPECT_EQ(S_OK, sample->SetActualDataLength(10));
    EXPECT_EQ(S_OK, sample->SetMediaTime(&start, &stop));
    DirectShowBase::CMediaType type = DirectShowBaseTest::PcmType(2, 44100, 16);
    EXPECT_EQ(S_OK, sample->SetMediaType(&type));
    sample->Release();

    ASSERT_EQ(S_OK, allocator->GetBuffer(&sample, nullptr, nullptr, 0));
    EXPECT_EQ(VFW_E_SAMPLE_TIME_NOT_SET, sample->GetTime(&start, &stop));
    EXPECT_EQ(VFW_E_MEDIA_TIME_NOT_SET, sample->GetMediaTime(&start, &stop));
    EXPECT_EQ(S_FALSE, sample->IsSyncPoint());
    EXPECT_EQ(S_FALSE, sample->IsPreroll());
    EXPECT_EQ(S_FALSE, sample->IsDiscontinuity());
    // Back to the whole buffer, although the last holder had set 10 bytes.
    EXPECT_EQ(256, sample->GetActualDataLength());
    // Set to a non-null value so that the null below proves GetMediaType wrote to it.
    AM_MEDIA_TYPE *carried = reinterpret_cast<AM_MEDIA_TYPE *>(1);
    EXPECT_EQ(S_FALSE, sample->GetMediaType(&carried));
    EXPECT_EQ(nullptr, carried);
    sample->Release();
}

// The sample's properties as IMediaSample and IMediaSample2 give and take them.
TEST(MemAllocator, SamplePropertiesAreKeptAsSet) {
    CAllocator allocator;
    ASSERT_EQ(S_OK, allocator.Ready(1, 256));
    IMediaSample *sample = nullptr;
    ASSERT_EQ(S_OK, allocator->GetBuffer(&sample, nullptr, nullptr, 0));
    REFERENCE_TIME start = 100;
    REFERENCE_TIME stop = 0;
    // A start without a stop is allowed. GetTime then reports success with a note and gives start
    // + 1, here 100 + 1 = 101, as the stop.
    EXPECT_EQ(S_OK, sample->SetTime(&start, nullptr));
    EXPECT_EQ(VFW_S_NO_STOP_TIME, sample->GetTime(&start, &stop));
    EXPECT_EQ(101, stop);
    stop = 300;
    EXPECT_EQ(S_OK, sample->SetTime(&start, &stop));
    stop = 0;
    EXPECT_EQ(S_OK, sample->GetTime(&start, &stop));
    EXPECT_EQ(300, stop);
    // A null start clears both times.
    EXPECT_EQ(S_OK, sample->SetTime(nullptr, nullptr));
    EXPECT_EQ(VFW_E_SAMPLE_TIME_NOT_SET, sample->GetTime(&start, &stop));
    // Lengths from 0 to the buffer's size of 256 are valid; one more and a negative value are
    // refused with the same code.
    EXPECT_EQ(VFW_E_BUFFER_OVERFLOW, sample->SetActualDataLength(257));
    EXPECT_EQ(VFW_E_BUFFER_OVERFLOW, sample->SetActualDataLength(-1));
    EXPECT_EQ(S_OK, sample->SetActualDataLength(256));

    const DirectShowBase::CMediaType type = DirectShowBaseTest::PcmType(1, 8000, 8);
    EXPECT_EQ(S_OK, sample->SetMediaType(const_cast<DirectShowBase::CMediaType *>(&type)));
    AM_MEDIA_TYPE *carried = nullptr;
    ASSERT_EQ(S_OK, sample->GetMediaType(&carried));
    EXPECT_TRUE(DirectShowBase::CMediaType(*carried) == type);
    // GetMediaType gave the caller a copy of its own, which has to be freed here.
    DirectShowBase::DeleteMediaType(carried);

    IMediaSample2 *second = nullptr;
    ASSERT_EQ(S_OK, sample->QueryInterface(IID_IMediaSample2, reinterpret_cast<void **>(&second)));
    AM_SAMPLE2_PROPERTIES properties{};
    ASSERT_EQ(S_OK, second->GetProperties(sizeof properties, reinterpret_cast<BYTE *>(&properties)));
    BYTE *data = nullptr;
    sample->GetPointer(&data);
    EXPECT_EQ(data, properties.pbBuffer);
    EXPECT_EQ(256, properties.cbBuffer);
    // The media type set on the sample appears in its properties as the type-changed flag.
    EXPECT_NE(0u, properties.dwSampleFlags & AM_SAMPLE_TYPECHANGED);
    // These flags replace the earlier ones. Leaving out the type-changed flag drops the media
    // type, while the two time flags make both tStart and tStop count.
    properties.dwSampleFlags = AM_SAMPLE_SPLICEPOINT | AM_SAMPLE_TIMEVALID | AM_SAMPLE_STOPVALID;
    properties.tStart = 5;
    properties.tStop = 9;
    properties.lActual = 12;
    // A null buffer pointer is accepted as no request to change the buffer.
    properties.pbBuffer = nullptr;
    EXPECT_EQ(S_OK, second->SetProperties(sizeof properties, reinterpret_cast<const BYTE *>(&properties)));
    EXPECT_EQ(S_OK, sample->IsSyncPoint());
    EXPECT_EQ(12, sample->GetActualDataLength());
    EXPECT_EQ(S_OK, sample->GetTime(&start, &stop));
    EXPECT_EQ(5, start);
    EXPECT_EQ(9, stop);
    EXPECT_EQ(S_FALSE, sample->GetMediaType(&carried)) << "the type change was not kept";
    BYTE *after = nullptr;
    sample->GetPointer(&after);
    EXPECT_EQ(data, after) << "the buffer stays the sample's";
    // The structure states its own size in cbData. A value too small for it is refused, even
    // though the size passed as the argument is right.
    properties.cbData = 4;
    EXPECT_EQ(E_INVALIDARG, second->SetProperties(sizeof properties, reinterpret_cast<const BYTE *>(&properties)));
    second->Release();
    sample->Release();
}

// A sample out keeps its allocator: released by everyone else, the allocator goes only when the
// last sample comes back.
TEST(MemAllocator, ASampleOutKeepsItsAllocator) {
    // Read before the allocator exists, so the later counts can be compared whatever other objects
    // are alive.
    const LONG before = DirectShowBase::CBaseObject::GetObjectCount();
    CAllocator allocator;
    ASSERT_EQ(S_OK, allocator.Ready(2, 64));
    IMediaSample *sample = nullptr;
    ASSERT_EQ(S_OK, allocator->GetBuffer(&sample, nullptr, nullptr, 0));
    allocator->Decommit();
    // Gives up the test's reference, which leaves the sample as the one thing keeping the
    // allocator alive.
    allocator.Detach()->Release();
    // The one extra object is the allocator itself; its two samples do not add to the count.
    EXPECT_EQ(before + 1, DirectShowBase::CBaseObject::GetObjectCount());
    BYTE *data = nullptr;
    ASSERT_EQ(S_OK, sample->GetPointer(&data));
    // The memory must still be writable after the decommit and the last outside release.
    std::fill_n(data, 64, BYTE{1});
    // Returning the last sample destroys the allocator with its buffers, so neither the sample nor
    // data may be used after this.
    sample->Release();
    EXPECT_EQ(before, DirectShowBase::CBaseObject::GetObjectCount());
}

} // namespace MemAllocatorTest
