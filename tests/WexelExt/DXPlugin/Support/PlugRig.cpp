/*
 * Puts a recording plug-in filter between an upstream and a downstream filter and drives the three
 * by hand. Start connects the pins and pauses the filters; Send then takes a buffer from the
 * upstream allocator and passes it straight to the plug-in's input pin, on the caller's thread.
 * CRecordingPlug notes each Process call before handing it to CDXPlug. The rig holds one reference
 * to each filter until its destructor.
 */
#include "PlugRig.h"

#include "DXPluginTestSupport.h"

#include "Wexel/Audio/Plugin/PluginDefinition.h"

#include <uuids.h>

namespace DXPluginTest {

namespace {

// {0D1C4E7A-6B52-4F31-8E2A-93C4D5B6A701}
const CLSID kRigFilterClassID = {0x0d1c4e7a, 0x6b52, 0x4f31, {0x8e, 0x2a, 0x93, 0xc4, 0xd5, 0xb6, 0xa7, 0x01}};
const CLSID kRigPageClassID = {0x0d1c4e7a, 0x6b52, 0x4f31, {0x8e, 0x2a, 0x93, 0xc4, 0xd5, 0xb6, 0xa7, 0x02}};
const DirectShowBase::CFilterRegistration kRigSetup = {&kRigFilterClassID, L"Wexel Rig Plug", 0x200000, 0, nullptr};

WexelExt::DXPlugin::CDXPlugModule RigModule() {
    WexelExt::DXPlugin::CDXPlugModule module;
    module.filterSetup = &kRigSetup;
    module.pageClassID = &kRigPageClassID;
    return module;
}

void Disconnect(DirectShowBase::CBasePin &pin) {
    if (IPin *other = pin.GetConnected()) {
        // Each pin clears only its own side of a connection, so both are told. An unconnected pin
        // is left alone, which lets a rig that never started be destroyed.
        other->Disconnect();
        pin.Disconnect();
    }
}

} // namespace

HRESULT CRecordingPlug::Process(int64_t position, WexelExt::DXPlugin::CDXBuffer *input,
                                WexelExt::DXPlugin::CDXBuffer *output) {
    // Recorded before the failure check, so a call made to fail is listed too. A missing buffer
    // gives zero for its offset, and a missing output zero frames.
    segments.push_back({position, input != nullptr, output ? output->frames : 0, input ? input->byteOffset : 0,
                        output ? output->byteOffset : 0, prepared});
    if (FAILED(processFailure))
        return processFailure;
    return CDXPlug::Process(position, input, output);
}

HRESULT CRecordingPlug::AllocateResources() {
    if (beforePreparing)
        beforePreparing();
    const HRESULT result = CDXPlug::AllocateResources();
    prepared = SUCCEEDED(result);
    return result;
}

HRESULT CRecordingPlug::FreeResources() {
    prepared = false;
    return CDXPlug::FreeResources();
}

CPlugRig::CPlugRig(int channels, int bits, int rate, long upstreamFrames, DSPTest::CStubFilter *effect)
    : channels(channels), bits(bits), rate(rate), inputType(AudioType(channels, bits, rate)),
      dsp(effect ? effect : NewStubEffect()) {
    Wexel::Audio::Plugin::CPluginDefinition definition;
    definition.dsp = dsp;
    HRESULT result = S_OK;
    plug = new CRecordingPlug(nullptr, &result, RigModule(), definition);
    EXPECT_EQ(S_OK, result);
    plug->NonDelegatingAddRef();
    // The buffer size is in bytes: 256 frames of stereo at 32 bits are 256 * 2 * 32 / 8 = 2048.
    upstream = new CUpstream(inputType, upstreamFrames * channels * bits / 8);
    upstream->NonDelegatingAddRef();
    downstream = new CDownstream;
    downstream->NonDelegatingAddRef();
}

CPlugRig::~CPlugRig() {
    // DirectShow pins refuse to disconnect while their filter is running or paused, so the stop
    // comes first. The references go last, and m_com, being a member, closes COM only after this
    // body.
    Stop();
    Disconnect(plug->GetInputPin());
    Disconnect(plug->GetOutputPin());
    downstream->NonDelegatingRelease();
    upstream->NonDelegatingRelease();
    plug->NonDelegatingRelease();
}

HRESULT CPlugRig::ConnectInput() {
    return upstream->Pin().Connect(&plug->GetInputPin(), &inputType);
}

HRESULT CPlugRig::ConnectOutput(const DirectShowBase::CMediaType &type) {
    return plug->GetOutputPin().Connect(&downstream->Pin(), &type);
}

void CPlugRig::Start(int outputBits) {
    ASSERT_EQ(S_OK, ConnectInput());
    ASSERT_EQ(S_OK, ConnectOutput(AudioType(channels, outputBits ? outputBits : bits, rate)));
    // Paused from the downstream end up, so each filter is ready before the one above can deliver.
    // A failed ASSERT leaves only this function, not the test that called it.
    ASSERT_EQ(S_OK, downstream->Pause());
    ASSERT_EQ(S_OK, plug->Pause());
    ASSERT_EQ(S_OK, upstream->Pause());
}

void CPlugRig::Stop() {
    upstream->Stop();
    plug->Stop();
    downstream->Stop();
}

HRESULT CPlugRig::Send(const void *bytes, long length, const REFERENCE_TIME *start, bool discontinuity) {
    IMediaSample *sample = upstream->NewSample(bytes, length, start, discontinuity);
    // No sample means both buffers are in use or the allocator is not committed; the plug-in has
    // then seen nothing.
    if (!sample)
        return E_OUTOFMEMORY;
    const HRESULT result = Input().Receive(sample);
    sample->Release();
    return result;
}

IMemInputPin &CPlugRig::Input() {
    return plug->GetInputPin();
}

} // namespace DXPluginTest
