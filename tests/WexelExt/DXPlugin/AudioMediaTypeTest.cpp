#include "WexelExt/DXPlugin/AudioMediaType.h"

#include "WexelExt/DXPlugin/DXi.h"

#include "Platform/DirectShowBase/MediaType.h"
#include "Support/DXPluginTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace AudioMediaTypeTest {

using DXPluginTest::Format;
using namespace WexelExt::DXPlugin;

namespace {

const HRESULT kTypeNotAccepted = static_cast<HRESULT>(0x8004022AL);
const GUID kMediaTypeAudio = {0x73647561, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
const GUID kMediaTypeVideo = {0x73646976, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

// A processor that records which of its format checks ran and answers them with a set result.
class CRecordingProcessor : public CDXi {
public:
    HRESULT Initialize() override { return S_OK; }
    HRESULT IsValidInputFormat(const WAVEFORMATEX *) override {
        calls.push_back("input");
        return inputResult;
    }
    HRESULT IsValidOutputFormat(const WAVEFORMATEX *) override {
        calls.push_back("output");
        return outputResult;
    }
    HRESULT IsValidTransform(const WAVEFORMATEX *, const WAVEFORMATEX *) override {
        calls.push_back("transform");
        return transformResult;
    }
    HRESULT AdjustOutputFormat(const WAVEFORMATEX *, WAVEFORMATEX *) override { return S_OK; }
    const WAVEFORMATEX *GetInputFormat() const override { return nullptr; }
    const WAVEFORMATEX *GetOutputFormat() const override { return nullptr; }
    HRESULT Process(int64_t, CDXBuffer *, CDXBuffer *) override { return S_OK; }
    HRESULT AllocateResources() override { return S_OK; }
    HRESULT FreeResources() override { return S_OK; }
    Wexel::Audio::DSP::ITransportInfo *GetTransportInfo() override { return nullptr; }
    Wexel::Audio::MIDI::IMIDITarget *GetMIDIOutputTarget() override { return nullptr; }
    void OnOutputValueChanged(int, double) override {}

    HRESULT inputResult = S_OK;
    HRESULT outputResult = S_OK;
    HRESULT transformResult = S_OK;
    std::vector<const char *> calls;
};

DirectShowBase::CMediaType AudioType(const WAVEFORMATEX &format, ULONG length = sizeof(WAVEFORMATEX)) {
    DirectShowBase::CMediaType type(kMediaTypeAudio);
    type.SetFormat(reinterpret_cast<const BYTE *>(&format), length);
    return type;
}

WAVEFORMATEX Tagged(WORD tag, int channels, int bits) {
    WAVEFORMATEX format = Format(channels, bits);
    format.wFormatTag = tag;
    return format;
}

} // namespace

TEST(AudioMediaTypeTest, AcceptsPCMAndFloatInMonoOrStereoAndAsksTheProcessorForTheDirection) {
    for (const WAVEFORMATEX &format :
         {Format(1, 8), Format(2, 16), Format(1, 32), Format(2, 32), Tagged(0xFFFE, 2, 16), Tagged(0xFFFE, 1, 8)}) {
        CRecordingProcessor processor;
        const DirectShowBase::CMediaType type = AudioType(format);
        EXPECT_EQ(S_OK, CheckAudioMediaType(processor, PINDIR_INPUT, &type));
        EXPECT_EQ(S_OK, CheckAudioMediaType(processor, PINDIR_OUTPUT, &type));
        EXPECT_EQ((std::vector<const char *>{"input", "output"}), processor.calls);
    }
}

TEST(AudioMediaTypeTest, RefusesOtherEncodingsAndChannelCountsBeforeAskingTheProcessor) {
    for (const WAVEFORMATEX &format :
         {Format(2, 24), Tagged(WAVE_FORMAT_PCM, 2, 32), Tagged(WAVE_FORMAT_IEEE_FLOAT, 2, 16), Tagged(0xFFFE, 2, 24),
          Tagged(0xFFFE, 2, 32), Format(3, 16), Format(0, 16), Tagged(WAVE_FORMAT_ADPCM, 2, 16)}) {
        CRecordingProcessor processor;
        const DirectShowBase::CMediaType type = AudioType(format);
        EXPECT_EQ(kTypeNotAccepted, CheckAudioMediaType(processor, PINDIR_INPUT, &type));
        EXPECT_TRUE(processor.calls.empty());
    }
}

TEST(AudioMediaTypeTest, RefusesOtherMajorTypesCompressionAndShortOrMissingFormatBlocks) {
    CRecordingProcessor processor;
    const WAVEFORMATEX format = Format(2, 16);

    DirectShowBase::CMediaType video = AudioType(format);
    video.SetType(kMediaTypeVideo);
    DirectShowBase::CMediaType compressed = AudioType(format);
    compressed.SetTemporalCompression(true);
    const DirectShowBase::CMediaType shortBlock = AudioType(format, 16);
    const DirectShowBase::CMediaType noBlock(kMediaTypeAudio);

    for (const DirectShowBase::CMediaType *type :
         std::initializer_list<const DirectShowBase::CMediaType *>{&video, &compressed, &shortBlock, &noBlock})
        EXPECT_EQ(kTypeNotAccepted, CheckAudioMediaType(processor, PINDIR_OUTPUT, type));
    EXPECT_TRUE(processor.calls.empty());
    EXPECT_EQ(E_POINTER, CheckAudioMediaType(processor, PINDIR_INPUT, nullptr));
}

TEST(AudioMediaTypeTest, PassesOnTheProcessorsRefusal) {
    CRecordingProcessor processor;
    processor.outputResult = E_FAIL;
    const DirectShowBase::CMediaType type = AudioType(Format(2, 16));
    EXPECT_EQ(S_OK, CheckAudioMediaType(processor, PINDIR_INPUT, &type));
    EXPECT_EQ(E_FAIL, CheckAudioMediaType(processor, PINDIR_OUTPUT, &type));
}

TEST(AudioMediaTypeTest, TransformNeedsBothSidesAcceptableAtOneRateAndThenTheProcessorsConsent) {
    const DirectShowBase::CMediaType stereo = AudioType(Format(2, 16));
    const DirectShowBase::CMediaType mono = AudioType(Format(1, 32));
    const DirectShowBase::CMediaType otherRate = AudioType(Format(2, 16, 48000));
    const DirectShowBase::CMediaType wide = AudioType(Format(2, 24));

    CRecordingProcessor processor;
    EXPECT_EQ(S_OK, CheckAudioTransform(processor, &mono, &stereo));
    EXPECT_EQ((std::vector<const char *>{"input", "output", "transform"}), processor.calls);

    processor.calls.clear();
    EXPECT_EQ(kTypeNotAccepted, CheckAudioTransform(processor, &stereo, &otherRate));
    EXPECT_EQ((std::vector<const char *>{"input", "output"}), processor.calls);

    EXPECT_EQ(kTypeNotAccepted, CheckAudioTransform(processor, &wide, &stereo));
    EXPECT_EQ(E_POINTER, CheckAudioTransform(processor, nullptr, &stereo));
    EXPECT_EQ(E_POINTER, CheckAudioTransform(processor, &stereo, nullptr));

    processor.inputResult = E_FAIL;
    EXPECT_EQ(E_FAIL, CheckAudioTransform(processor, &stereo, &stereo));
    processor.inputResult = S_OK;
    processor.transformResult = kTypeNotAccepted;
    EXPECT_EQ(kTypeNotAccepted, CheckAudioTransform(processor, &stereo, &stereo));
}

} // namespace AudioMediaTypeTest
