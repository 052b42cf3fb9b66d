#pragma once

#include "QuarvexHost/AudioInput.h"

#include "Platform/DirectShowBase/BaseFilter.h"
#include "Platform/DirectShowBase/BaseOutputPin.h"
#include "Platform/DirectShowBase/CritSec.h"
#include "Platform/DirectShowBase/MediaType.h"

#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace QuarvexHost {

class CWaveSource;

// The source's output pin: once running, a thread of its own delivers the samples in blocks of a
// set number of frames, each stamped with its exact time, the first marked as a discontinuity,
// then the end of stream.
class CWaveSourcePin : public DirectShowBase::CBaseOutputPin {
public:
    CWaveSourcePin(CWaveSource *source, DirectShowBase::CCritSec *lock);

    HRESULT CheckMediaType(const DirectShowBase::CMediaType *type) override;
    HRESULT GetMediaType(int position, DirectShowBase::CMediaType *type) override;
    HRESULT DecideBufferSize(IMemAllocator *allocator, ALLOCATOR_PROPERTIES *request) override;
    HRESULT Run(REFERENCE_TIME start) override;
    HRESULT Inactive() override;

private:
    void Push();
    void Join();

    CWaveSource *m_source;
    std::thread m_thread;
};

// Called on the source's thread before each block is delivered, with the block's first frame.
using TBeforeBlock = std::function<void(int64_t firstFrame)>;

// A push source of the host's own: it plays audio in the file's own encoding into the graph with
// the given media type, each block read from the input straight into the sample delivered. The
// input stays the caller's, who keeps it until the source is stopped.
class CWaveSource : public DirectShowBase::CBaseFilter {
public:
    CWaveSource(const DirectShowBase::CMediaType &type, const IAudioInput &input, int framesPerBlock,
                TBeforeBlock beforeBlock = {});

    int GetPinCount() override { return 1; }
    DirectShowBase::CBasePin *GetPin(int index) override { return index == 0 ? &m_pin : nullptr; }
    IPin *OutputPin() { return &m_pin; }

    const DirectShowBase::CMediaType &Type() const { return m_type; }
    const IAudioInput &Input() const { return m_input; }
    int FramesPerBlock() const { return m_framesPerBlock; }
    const TBeforeBlock &BeforeBlock() const { return m_beforeBlock; }

private:
    DirectShowBase::CCritSec m_lock;
    DirectShowBase::CMediaType m_type;
    const IAudioInput &m_input;
    int m_framesPerBlock;
    TBeforeBlock m_beforeBlock;
    CWaveSourcePin m_pin;
};

} // namespace QuarvexHost
