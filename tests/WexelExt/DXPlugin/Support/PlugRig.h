#pragma once
// The plug-in filter around the stub DSP of the plug-in tests (two channels, a tail of the test's
// choosing) between an upstream and a downstream filter, without a graph. The
// filter records each segment it processes and can be told to fail processing.

#include "PinPeers.h"

#include "WexelExt/DXPlugin/DXBuffer.h"
#include "WexelExt/DXPlugin/DXPlug.h"

#include "Audio/DSP/Support/StubFilter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace DXPluginTest {

// The filter, recording every segment given to the processor and whether the resources were
// prepared for it; a hook runs just before they are prepared.
class CRecordingPlug : public WexelExt::DXPlugin::CDXPlug {
public:
    using CDXPlug::CDXPlug;

    struct CSegment {
        int64_t position;
        bool hasInput;
        LONG frames;
        DWORD inputOffset;
        DWORD outputOffset;
        bool prepared;
    };

    HRESULT Process(int64_t position, WexelExt::DXPlugin::CDXBuffer *input,
                    WexelExt::DXPlugin::CDXBuffer *output) override;
    HRESULT AllocateResources() override;
    HRESULT FreeResources() override;

    std::vector<CSegment> segments;
    std::function<void()> beforePreparing;
    bool prepared = false;
    // A failure here is what processing returns, without processing.
    HRESULT processFailure = S_OK;
};

class CPlugRig {
public:
    // The filter takes input of the given channels and bits per sample at the rate; the upstream
    // filter's buffers hold upstreamFrames frames. The DSP is the stub effect unless given.
    explicit CPlugRig(int channels = 2, int bits = 32, int rate = 44100, long upstreamFrames = 256,
                      DSPTest::CStubFilter *effect = nullptr);
    CPlugRig(const CPlugRig &) = delete;
    CPlugRig &operator=(const CPlugRig &) = delete;
    ~CPlugRig();

    HRESULT ConnectInput();
    HRESULT ConnectOutput(const DirectShowBase::CMediaType &type);
    // Connects both sides, the output in the given encoding (the input's by default), and pauses
    // the three filters.
    void Start(int outputBits = 0);
    void Stop();

    // Delivers a sample of the upstream allocator holding the bytes to the filter's input pin.
    HRESULT Send(const void *bytes, long length, const REFERENCE_TIME *start = nullptr, bool discontinuity = false);
    template <class T>
    HRESULT Send(const std::vector<T> &samples, const REFERENCE_TIME *start = nullptr, bool discontinuity = false) {
        return Send(samples.data(), static_cast<long>(samples.size() * sizeof(T)), start, discontinuity);
    }
    IMemInputPin &Input();

private:
    // COM for the system's memory allocators, for the rig's lifetime.
    struct CCom {
        CCom() { CoInitializeEx(nullptr, COINIT_MULTITHREADED); }
        ~CCom() { CoUninitialize(); }
    } m_com;

public:
    const int channels;
    const int bits;
    const int rate;
    const DirectShowBase::CMediaType inputType;
    DSPTest::CStubFilter *dsp;
    CRecordingPlug *plug;
    CUpstream *upstream;
    CDownstream *downstream;
};

} // namespace DXPluginTest
