#pragma once
// The neighbours of the plug-in's pins in tests, without a filter graph: an upstream filter whose
// output pin hands out samples of its own allocator to be delivered at will, and a downstream
// filter whose input pin keeps what reaches it.

#include "Platform/DirectShowBase/BaseFilter.h"
#include "Platform/DirectShowBase/BaseInputPin.h"
#include "Platform/DirectShowBase/BaseOutputPin.h"
#include "Platform/DirectShowBase/CritSec.h"
#include "Platform/DirectShowBase/MediaType.h"

#include <cstdint>
#include <vector>

namespace DXPluginTest {

// An audio type of the given encoding: bits 32 is IEEE float, 8 and 16 are PCM.
DirectShowBase::CMediaType AudioType(int channels, int bits, int rate = 44100);
// The same in an extensible format record (40 bytes): integer PCM of every bit valid, no speakers
// named; bits 32 is IEEE float.
DirectShowBase::CMediaType ExtensibleAudioType(int channels, int bits, int rate = 44100);

class CUpstream;

class CUpstreamPin : public DirectShowBase::CBaseOutputPin {
public:
    CUpstreamPin(CUpstream *filter, DirectShowBase::CCritSec *lock);

    HRESULT CheckMediaType(const DirectShowBase::CMediaType *type) override;
    HRESULT GetMediaType(int position, DirectShowBase::CMediaType *type) override;
    HRESULT DecideBufferSize(IMemAllocator *allocator, ALLOCATOR_PROPERTIES *request) override;

private:
    CUpstream *m_upstream;
};

// Offers one type and buffers of a set size; Pause commits its allocator.
class CUpstream : public DirectShowBase::CBaseFilter {
public:
    CUpstream(const DirectShowBase::CMediaType &type, long bufferBytes);

    int GetPinCount() override { return 1; }
    DirectShowBase::CBasePin *GetPin(int index) override { return index == 0 ? &m_pin : nullptr; }
    CUpstreamPin &Pin() { return m_pin; }

    // A sample of the allocator holding bytes, with its times when start is given (stop after
    // the frames it holds) and the discontinuity property; null when no buffer is free.
    IMediaSample *NewSample(const void *bytes, long length, const REFERENCE_TIME *start = nullptr,
                            bool discontinuity = false);

    const DirectShowBase::CMediaType type;
    const long bufferBytes;

private:
    DirectShowBase::CCritSec m_lock;
    CUpstreamPin m_pin;
};

class CDownstream;

class CDownstreamPin : public DirectShowBase::CBaseInputPin {
public:
    CDownstreamPin(CDownstream *filter, DirectShowBase::CCritSec *lock);

    HRESULT CheckMediaType(const DirectShowBase::CMediaType *type) override;
    HRESULT STDMETHODCALLTYPE Receive(IMediaSample *sample) override;
    HRESULT STDMETHODCALLTYPE EndOfStream() override;
    HRESULT STDMETHODCALLTYPE BeginFlush() override;
    HRESULT STDMETHODCALLTYPE EndFlush() override;
    HRESULT STDMETHODCALLTYPE NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;
    HRESULT Inactive() override;

private:
    CDownstream *m_downstream;
};

// Accepts any audio type and records every call that reaches it; Receive answers receiveResult.
// Told to hold, its Receive waits as a paused renderer's does: until a flush begins, the filter
// stops or the test lets it go; a sample let go by a flush or a stop is dropped.
class CDownstream : public DirectShowBase::CBaseFilter {
public:
    CDownstream();
    ~CDownstream() override;

    void Hold();
    void LetGo();
    // True once a sample waits in Receive, within the time given.
    bool WaitUntilHolding(DWORD milliseconds);

    int GetPinCount() override { return 1; }
    DirectShowBase::CBasePin *GetPin(int index) override { return index == 0 ? &m_pin : nullptr; }
    CDownstreamPin &Pin() { return m_pin; }

    template <class T> const T *As() const { return reinterpret_cast<const T *>(bytes.data()); }
    template <class T> size_t CountOf() const { return bytes.size() / sizeof(T); }

    struct CReceived {
        IMediaSample *sample;
        long length;
        bool timed;
        REFERENCE_TIME start;
        bool discontinuity;
    };

    std::vector<uint8_t> bytes;
    std::vector<CReceived> received;
    // Events in arrival order: 'e' end of stream, 'b' and 'f' begin and end of a flush, 's' a new
    // segment, 'r' a sample.
    std::vector<char> events;
    REFERENCE_TIME segmentStart = 0;
    HRESULT receiveResult = S_OK;
    HRESULT flushResult = S_OK;

private:
    friend class CDownstreamPin;
    void WaitWhileHolding();

    DirectShowBase::CCritSec m_lock;
    CDownstreamPin m_pin;
    HANDLE m_holding;
    HANDLE m_letGo;
    HANDLE m_waiting;
};

} // namespace DXPluginTest
