/*
 * Lets a test drive the processor and the media parameters directly and then look at what they
 * reported. CDXPluginInstance builds the effect, the processor and the parameter object in the
 * order they need one another, and takes them down again. CTestOuter hands out the parameter
 * object's interfaces, while CRecordingCallback and CTestProcessor keep reports in plain vectors.
 * The fakes count references but do not delete themselves, so they can live on the stack or as
 * members and must outlive whoever holds a pointer to them.
 */
#pragma once
// A plug-in instance of the DirectX wrapper for tests, without the filter object: a processor
// around the stub filter (parameters "Gain" and "Mix", a boolean "Switch", one with a long name,
// the output "Level"), its media parameters behind a fake controlling unknown, a recording host
// callback and media samples over plain memory.

#include "WexelExt/DXPlugin/DXBuffer.h"
#include "WexelExt/DXPlugin/DXPlugProcessor.h"
#include "WexelExt/DXPlugin/MediaParams.h"

#include "Platform/DXiHost/SampleFlag.h"

#include "Audio/DSP/Support/StubFilter.h"
#include "Wexel/Audio/Plugin/PluginDefinition.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace DXPluginTest {

namespace DXPlugin = WexelExt::DXPlugin;

// A media sample over its own bytes; it answers no interface but its own.
class CTestSample : public IMediaSample {
public:
    // The bytes start at zero, which is silence in 16-bit and in float formats.
    explicit CTestSample(size_t bytes) : data(bytes, 0) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **out) override {
        if (!out)
            return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IMediaSample)) {
            *out = static_cast<IMediaSample *>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refCount; }
    // Reaching zero frees nothing. The count starts at 1 for the test's own hold, so a value other
    // than 1 after a call shows a reference kept or released once too often.
    ULONG STDMETHODCALLTYPE Release() override { return --refCount; }
    // The pointer goes straight into data, so data must not be resized while a caller still uses
    // it.
    HRESULT STDMETHODCALLTYPE GetPointer(BYTE **buffer) override {
        *buffer = data.data();
        return S_OK;
    }
    long STDMETHODCALLTYPE GetSize() override { return static_cast<long>(data.size()); }
    // The sample carries no time stamps; code that asks for them gets a failure and both values
    // stay unset.
    HRESULT STDMETHODCALLTYPE GetTime(REFERENCE_TIME *, REFERENCE_TIME *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetTime(REFERENCE_TIME *, REFERENCE_TIME *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE IsSyncPoint() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetSyncPoint(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE IsPreroll() override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE SetPreroll(BOOL) override { return S_OK; }
    long STDMETHODCALLTYPE GetActualDataLength() override { return static_cast<long>(data.size()); }
    // The length is accepted but not stored: GetActualDataLength keeps answering the whole buffer.
    HRESULT STDMETHODCALLTYPE SetActualDataLength(long) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetMediaType(AM_MEDIA_TYPE **) override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE SetMediaType(AM_MEDIA_TYPE *) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE IsDiscontinuity() override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE SetDiscontinuity(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetMediaTime(LONGLONG *, LONGLONG *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetMediaTime(LONGLONG *, LONGLONG *) override { return E_NOTIMPL; }

    // A view of the same bytes without any check, so T must match the format in use: 16 bytes are
    // 4 floats or 8 shorts.
    template <class T> T *As() { return reinterpret_cast<T *>(data.data()); }

    std::vector<BYTE> data;
    ULONG refCount = 1;
};

// A host's media sample that keeps the host's 32-bit flag.
class CFlaggedSample : public CTestSample, public IHostSampleFlag {
public:
    explicit CFlaggedSample(size_t bytes) : CTestSample(bytes) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **out) override {
        // A null out falls through to the base, which answers E_POINTER.
        if (out && IsEqualIID(iid, IID_IHostSampleFlag)) {
            *out = static_cast<IHostSampleFlag *>(this);
            AddRef();
            return S_OK;
        }
        return CTestSample::QueryInterface(iid, out);
    }
    // Both bases declare AddRef and Release; forwarding them to CTestSample gives the two
    // interfaces one common count.
    ULONG STDMETHODCALLTYPE AddRef() override { return CTestSample::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return CTestSample::Release(); }
    HRESULT STDMETHODCALLTYPE GetFlag(DWORD *value) override {
        *value = flag;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetFlag(DWORD value) override {
        flag = value;
        return S_OK;
    }

    DWORD flag = 0;
};

// The host's user-interface callback, recording each call as (kind, indices, values).
class CRecordingCallback : public IMediaParamsUICallback {
public:
    // kind is 'b' for begin capture, 'c' for changed and 'e' for end capture; values stays empty
    // when the caller passed no values.
    struct CCall {
        char kind;
        std::vector<DWORD> indices;
        std::vector<float> values;
    };

    // No interface is answered, not even IUnknown, so the object has to be handed over directly as
    // the callback.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void **out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refCount; }
    ULONG STDMETHODCALLTYPE Release() override { return --refCount; }
    HRESULT STDMETHODCALLTYPE ParamsBeginCapture(DWORD *indices, DWORD count, MP_DATA *values) override {
        return Record('b', indices, count, values);
    }
    HRESULT STDMETHODCALLTYPE ParamsChanged(DWORD *indices, DWORD count, MP_DATA *values) override {
        return Record('c', indices, count, values);
    }
    HRESULT STDMETHODCALLTYPE ParamsEndCapture(DWORD *indices, DWORD count, MP_DATA *values) override {
        return Record('e', indices, count, values);
    }

    // One list for the three kinds keeps their relative order, so a test can check that a change
    // lies between its begin and its end. It grows without a lock, so calls must not overlap.
    std::vector<CCall> calls;
    ULONG refCount = 1;

private:
    // The indices and values are copied, since the arrays belong to the caller and need not
    // outlast the call.
    HRESULT Record(char kind, DWORD *indices, DWORD count, MP_DATA *values) {
        CCall call{kind, std::vector<DWORD>(indices, indices + count), {}};
        if (values)
            call.values.assign(values, values + count);
        calls.push_back(call);
        return S_OK;
    }
};

// The filter's controlling unknown: it answers the media-parameter interfaces with the object.
class CTestOuter : public IUnknown {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **out) override {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (IsEqualIID(iid, IID_IUnknown))
            *out = static_cast<IUnknown *>(this);
        else if (mediaParams && IsEqualIID(iid, __uuidof(IMediaParams)))
            *out = static_cast<IMediaParams *>(mediaParams);
        else if (mediaParams && IsEqualIID(iid, IID_IMediaParamInfo))
            *out = static_cast<IMediaParamInfo *>(mediaParams);
        else if (mediaParams && IsEqualIID(iid, IID_IMediaParamsSetUICallback))
            *out = static_cast<IMediaParamsSetUICallback *>(mediaParams);
        else if (mediaParams && IsEqualIID(iid, IID_IMediaParamsUICallback))
            *out = static_cast<IMediaParamsUICallback *>(mediaParams);
        if (!*out)
            return E_NOINTERFACE;
        // The reference is added through the interface handed out, so it is counted by the object
        // that interface belongs to, which for IUnknown is this one.
        static_cast<IUnknown *>(*out)->AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refCount; }
    ULONG STDMETHODCALLTYPE Release() override { return --refCount; }

    // Not owned. While it is null, IUnknown is the only interface answered.
    DXPlugin::CMediaParams *mediaParams = nullptr;
    ULONG refCount = 1;
};

// The processor as the filter completes it, recording the output values it is told of.
class CTestProcessor : public DXPlugin::CDXPlugProcessor {
public:
    using CDXPlugProcessor::CDXPlugProcessor;
    ~CTestProcessor() override = default;

    // Neither a transport nor a MIDI target is offered to the processor.
    Wexel::Audio::DSP::ITransportInfo *GetTransportInfo() override { return nullptr; }
    Wexel::Audio::MIDI::IMIDITarget *GetMIDIOutputTarget() override { return nullptr; }
    void OnOutputValueChanged(int index, double value) override { outputValues.emplace_back(index, value); }

    std::vector<std::pair<int, double>> outputValues;
};

// 32 bits mean float samples, any other width means PCM. Two channels of 16 bits at 44100 give a
// block of 4 bytes and 176400 bytes a second.
inline WAVEFORMATEX Format(int channels, int bits, int rate = 44100) {
    WAVEFORMATEX format{};
    format.wFormatTag = bits == 32 ? WAVE_FORMAT_IEEE_FLOAT : WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(channels);
    format.nSamplesPerSec = static_cast<DWORD>(rate);
    format.wBitsPerSample = static_cast<WORD>(bits);
    format.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    // Uses the two fields set above, so it has to come after them.
    format.nAvgBytesPerSec = format.nBlockAlign * format.nSamplesPerSec;
    return format;
}

// The stub filter with the parameters above. Every plug-in instance built on the process-wide
// plug-in settings must describe the same parameters: those settings take the first instance's.
constexpr const char *kLongParamName = "A parameter whose name runs past the field";

// The order of the parameters here fixes the k constants of CDXPluginInstance: the constructor's
// "Gain" and "Mix" come first, then "Switch", then the long name. The caller receives the new
// object.
inline DSPTest::CStubFilter *NewStubEffect() {
    auto *dsp = new DSPTest::CStubFilter(2, 2, {"Gain", "Mix"});
    dsp->AddInputParam(new Wexel::DataModel::Objects::CParamInfo(0, 0.0, 1.0, 1.0, "Switch", "", ""));
    dsp->AddInputParam(new Wexel::DataModel::Objects::CParamInfo(2, 0.0, 10.0, 5.0, kLongParamName, "", ""));
    dsp->AddOutputParam("Level");
    return dsp;
}

// One plug-in instance: the stub filter, the processor owning it, the media parameters connected
// the way the filter connects them, and a host callback.
class CDXPluginInstance {
public:
    // Media-parameter indices of the stub's parameters.
    static constexpr DWORD kBypass = 0;
    // Index 0 comes before the effect's own parameters, so the stub's input n has index n + 1; the
    // output follows the last input.
    static constexpr DWORD kGain = 1;
    static constexpr DWORD kMix = 2;
    static constexpr DWORD kSwitch = 3;
    static constexpr DWORD kLong = 4;
    static constexpr DWORD kLevel = 5;
    static constexpr DWORD kCount = 6;
    static constexpr const char *kLongName = kLongParamName;

    // Around the stub filter, or around the effect given (owned from now on; dsp is then null).
    explicit CDXPluginInstance(Wexel::Audio::DSP::IFilter *effect = nullptr) {
        if (!effect) {
            dsp = NewStubEffect();
            effect = dsp;
        }
        Wexel::Audio::Plugin::CPluginDefinition definition;
        definition.dsp = effect;
        processor = std::make_unique<CTestProcessor>(definition);
        // The processor has to exist by now, because its adapters are passed by address.
        EXPECT_EQ(S_OK, DXPlugin::CMediaParams::Create(&mediaParams, &outer, effect, &processor->GetInputAdapters(),
                                                       &processor->GetOutputAdapters()));
        // Set only after Create has succeeded in filling mediaParams, so queries on outer during
        // Create find no media-parameter interface.
        outer.mediaParams = mediaParams;
        // The host callback is not installed here; a test that wants its records passes callback
        // to SetUICallback itself.
        processor->Connect(mediaParams);
        processor->Initialize();
    }
    CDXPluginInstance(const CDXPluginInstance &) = delete;
    CDXPluginInstance &operator=(const CDXPluginInstance &) = delete;
    ~CDXPluginInstance() {
        // Cleared first, so that nothing that happens during the teardown reaches the callback
        // member.
        mediaParams->SetUICallback(nullptr);
        // The processor was connected to mediaParams, so it goes while that object still holds its
        // owner reference.
        processor.reset();
        mediaParams->ReleaseOwnerRef();
    }

    // Input and output get the same format, at the 44100 that Format uses by default, and
    // resources are allocated only once both are known. A failing ASSERT_EQ returns from this
    // helper alone; the calling test runs on.
    void SetFormats(int channels, int bits) {
        processor->SetInputFormat(Format(channels, bits));
        processor->SetOutputFormat(Format(channels, bits));
        mediaParams->SetSampleRate(44100);
        ASSERT_EQ(S_OK, processor->AllocateResources());
    }

    // Media-parameter indices run through the inputs and then the outputs. With the stub's five
    // inputs, kLevel (5) becomes output 5 - 5 = 0. The index must be below the total, as it is not
    // checked here.
    DXPlugin::CDXParamAdapter &Adapter(DWORD index) {
        const int inputs = processor->GetInputAdapters().GetCount();
        return static_cast<int>(index) < inputs ? processor->GetInputAdapters()[static_cast<int>(index)]
                                                : processor->GetOutputAdapters()[static_cast<int>(index) - inputs];
    }

    // Stays null when the test supplied its own effect, so only tests on the stub may use it.
    DSPTest::CStubFilter *dsp = nullptr;
    std::unique_ptr<CTestProcessor> processor;
    CTestOuter outer;
    DXPlugin::CMediaParams *mediaParams = nullptr;
    CRecordingCallback callback;
};

} // namespace DXPluginTest
