/*
 * Lets tests connect the filters through InputPin and OutputPin and then read public counters and
 * vectors directly. Each pin is a member of its filter and keeps a plain, uncounted pointer back
 * to it, through which it reaches settings, results or the other pin. The results are written on
 * the streaming thread, so read them after WaitUntilPushed, after WaitForEndOfStream or once the
 * graph has stopped.
 */
#pragma once

// Three small filters on the base classes for the graph tests: a source that pushes numbered
// 16-bit frames from its own thread, a transform that halves every sample, and a sink that keeps
// what reaches it.
#include "Platform/DirectShowBase/BaseFilter.h"
#include "Platform/DirectShowBase/BaseInputPin.h"
#include "Platform/DirectShowBase/BaseOutputPin.h"

#include <thread>
#include <vector>

namespace DirectShowBaseTest {

using DirectShowBase::CBaseFilter;
using DirectShowBase::CBaseInputPin;
using DirectShowBase::CBaseOutputPin;
using DirectShowBase::CBasePin;
using DirectShowBase::CCritSec;
using DirectShowBase::CMediaType;

// The extern is needed because a const at namespace scope is otherwise private to its source file,
// and the definition could not be reached from other tests.
extern const CLSID CLSID_HalvingFilter;

CMediaType PcmType(WORD channels, DWORD rate, WORD bits);

class CPushSource;

class CPushSourcePin : public CBaseOutputPin {
public:
    CPushSourcePin(CPushSource *source, CCritSec *lock);

    HRESULT CheckMediaType(const CMediaType *type) override;
    HRESULT GetMediaType(int position, CMediaType *type) override;
    HRESULT DecideBufferSize(IMemAllocator *allocator, ALLOCATOR_PROPERTIES *request) override;
    HRESULT Run(REFERENCE_TIME start) override;
    HRESULT Inactive() override;

    void Join();

private:
    void Push();

    CPushSource *m_source;
    // Destroying a joinable std::thread ends the program, so stop the filter or call
    // WaitUntilPushed before its last reference goes.
    std::thread m_thread;
};

// Sends bufferCount buffers and then the end of stream for each Run. The count is local to the
// thread, so a further Run starts again with sample 0 at time 0.
class CPushSource : public CBaseFilter {
public:
    CPushSource(const CMediaType &type, int framesPerBuffer, int bufferCount);

    int GetPinCount() override { return 1; }
    CBasePin *GetPin(int index) override { return index == 0 ? &m_pin : nullptr; }

    // Waits until the pushing thread has delivered every buffer and the end of stream.
    void WaitUntilPushed() { m_pin.Join(); }
    IPin *OutputPin() { return &m_pin; }

    // These three are const, so the pushing thread can read them without taking the lock.
    const CMediaType type;
    const int framesPerBuffer;
    const int bufferCount;

private:
    // Declared before the pin, which is given its address; members are destroyed in reverse order,
    // so the lock outlives the pin.
    CCritSec m_lock;
    CPushSourcePin m_pin;
};

class CHalvingFilter;

class CHalvingInputPin : public CBaseInputPin {
public:
    CHalvingInputPin(CHalvingFilter *filter, CCritSec *lock);

    HRESULT CheckMediaType(const CMediaType *type) override;
    HRESULT STDMETHODCALLTYPE Receive(IMediaSample *sample) override;
    HRESULT STDMETHODCALLTYPE EndOfStream() override;
    HRESULT STDMETHODCALLTYPE BeginFlush() override;
    HRESULT STDMETHODCALLTYPE EndFlush() override;
    HRESULT STDMETHODCALLTYPE NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

private:
    CHalvingFilter *m_halving;
};

class CHalvingOutputPin : public CBaseOutputPin {
public:
    CHalvingOutputPin(CHalvingFilter *filter, CCritSec *lock);
    ~CHalvingOutputPin() override;

    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID id, void **result) override;

    HRESULT CheckMediaType(const CMediaType *type) override;
    HRESULT GetMediaType(int position, CMediaType *type) override;
    HRESULT DecideBufferSize(IMemAllocator *allocator, ALLOCATOR_PROPERTIES *request) override;

private:
    CHalvingFilter *m_halving;
    // Null until a seeking interface is first asked for. The pin owns this reference and releases
    // it in its destructor.
    IUnknown *m_positionPassThru = nullptr;
};

class CHalvingFilter : public CBaseFilter {
    CCritSec m_lock;

public:
    CHalvingFilter();

    int GetPinCount() override { return 2; }
    CBasePin *GetPin(int index) override;
    IPin *InputPin() { return &m_input; }
    IPin *OutputPin() { return &m_output; }

    // The pins are public because they work through each other: the input delivers by way of
    // m_output, and the output reads the type and allocator of m_input.
    CHalvingInputPin m_input;
    CHalvingOutputPin m_output;
    // Number of pauses that began in the stopped state.
    int activations = 0;

    HRESULT STDMETHODCALLTYPE Pause() override;
};

class CCollectingSink;

class CCollectingPin : public CBaseInputPin {
public:
    CCollectingPin(CCollectingSink *sink, CCritSec *lock);

    HRESULT CheckMediaType(const CMediaType *type) override;
    HRESULT STDMETHODCALLTYPE Receive(IMediaSample *sample) override;
    HRESULT STDMETHODCALLTYPE EndOfStream() override;
    HRESULT STDMETHODCALLTYPE BeginFlush() override;
    HRESULT STDMETHODCALLTYPE EndFlush() override;

private:
    CCollectingSink *m_sink;
};

class CCollectingSink : public CBaseFilter {
public:
    explicit CCollectingSink(WORD acceptedBits = 16);
    ~CCollectingSink() override;

    int GetPinCount() override { return 1; }
    CBasePin *GetPin(int index) override { return index == 0 ? &m_pin : nullptr; }
    IPin *InputPin() { return &m_pin; }
    CBasePin &Pin() { return m_pin; }
    // True when the end of stream arrived within the time.
    bool WaitForEndOfStream(DWORD milliseconds);
    void Reset();

    // The pin refuses formats with another number of bits, so a sink built with a different value
    // than the source's cannot be connected to it directly.
    const WORD acceptedBits;
    // Holds the words of all buffers in a row, while startTimes and discontinuities get one entry
    // per buffer under the same index.
    std::vector<short> samples;
    std::vector<REFERENCE_TIME> startTimes;
    std::vector<bool> discontinuities;
    int endOfStreams = 0;
    int beginFlushes = 0;
    int endFlushes = 0;
    // Created by the constructor and closed by the destructor, so tests may wait on it but must
    // not close it.
    HANDLE ended;

private:
    CCritSec m_lock;
    CCollectingPin m_pin;
};

} // namespace DirectShowBaseTest
