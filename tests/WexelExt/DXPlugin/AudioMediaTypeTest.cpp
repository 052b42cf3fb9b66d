/*
 * Checks which audio formats a filter's pins take. The tests build media types with the helpers
 * below, pass them to CheckAudioMediaType or CheckAudioTransform with a recording processor, and
 * look at the returned code and often at the list of processor checks that ran. That list shows
 * the order of work: the record is judged first, the processor is asked once the record holds, and
 * the transform check follows when both sides have passed. The processor's answers start as
 * success, so a refusal comes from the functions under test unless a test sets one.
 */
#include "WexelExt/DXPlugin/AudioMediaType.h"

#include "WexelExt/DXPlugin/DXi.h"

#include "Platform/DirectShowBase/MediaType.h"
#include "Support/DXPluginTestSupport.h"
#include "Support/PinPeers.h"

#include <gtest/gtest.h>

#include <mmreg.h>
#include <uuids.h>

#include <initializer_list>
#include <vector>

namespace AudioMediaTypeTest {

using DXPluginTest::ExtensibleAudioType;
using DXPluginTest::Format;
using namespace WexelExt::DXPlugin;

namespace {

const HRESULT kTypeNotAccepted = static_cast<HRESULT>(0x8004022AL);
const GUID kMediaTypeAudio = {0x73647561, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
const GUID kSubtypeADPCM = {0x00000002, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
const GUID kMediaTypeVideo = {0x73646976, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

// A processor that records which of its format checks ran and answers them with a set result.
class CRecordingProcessor : public CDXi {
public:
    HRESULT Initialize() override { return S_OK; }
    // The check notes its name before it answers, so a refused format leaves its trace too; the
    // format itself is ignored and inputResult decides.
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
    // The rest only makes the class concrete. None of these add to calls, so an empty list proves
    // that no format check ran, not that the processor was left untouched.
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
    // Names in the order of the calls, growing until a test clears the list or takes a new
    // processor.
    std::vector<const char *> calls;
};

// The length defaults to the whole 18-byte record. A smaller one cuts the record off; a larger one
// would read past format.
DirectShowBase::CMediaType AudioType(const WAVEFORMATEX &format, ULONG length = sizeof(WAVEFORMATEX)) {
    DirectShowBase::CMediaType type(kMediaTypeAudio);
    type.SetFormat(reinterpret_cast<const BYTE *>(&format), length);
    return type;
}

// Only the tag is replaced, so a pair such as PCM at 32 bits is wrong in its encoding alone, not
// in its sizes.
WAVEFORMATEX Tagged(WORD tag, int channels, int bits) {
    WAVEFORMATEX format = Format(channels, bits);
    format.wFormatTag = tag;
    return format;
}

// The type with its format record changed.
template <class TRecord, class TChange>
DirectShowBase::CMediaType Changed(DirectShowBase::CMediaType type, TChange change) {
    // The type came by value, so the change goes into this copy's format block. The block must be
    // at least as long as TRecord, which is why Plain and Extensible each pair a record with the
    // helper that builds it.
    change(*reinterpret_cast<TRecord *>(type.Format()));
    return type;
}

DirectShowBase::CMediaType Plain(int channels, int bits, void (*change)(WAVEFORMATEX &)) {
    return Changed<WAVEFORMATEX>(AudioType(Format(channels, bits)), change);
}

DirectShowBase::CMediaType Extensible(int channels, int bits, void (*change)(WAVEFORMATEXTENSIBLE &)) {
    return Changed<WAVEFORMATEXTENSIBLE>(ExtensibleAudioType(channels, bits), change);
}

} // namespace

// A new processor for each type starts with an empty list, so the two entries show that the pin's
// direction picks exactly one check.
TEST(AudioMediaTypeTest, AcceptsPCMAndFloatInMonoOrStereoAndAsksTheProcessorForTheDirection) {
    for (const DirectShowBase::CMediaType &type :
         {AudioType(Format(1, 8)), AudioType(Format(2, 16)), AudioType(Format(1, 32)), AudioType(Format(2, 32)),
          ExtensibleAudioType(2, 16), ExtensibleAudioType(1, 8)}) {
        CRecordingProcessor processor;
        EXPECT_EQ(S_OK, CheckAudioMediaType(processor, PINDIR_INPUT, &type));
        EXPECT_EQ(S_OK, CheckAudioMediaType(processor, PINDIR_OUTPUT, &type));
        EXPECT_EQ((std::vector<const char *>{"input", "output"}), processor.calls);
    }
}

// Tag and sample width must agree: 32 bits pass above as Format tags them but not under the PCM
// tag, and the float tag fails at 16 bits. Channel counts of 0 and 3 bound the accepted 1 and 2
// from both sides.
TEST(AudioMediaTypeTest, RefusesOtherEncodingsAndChannelCountsBeforeAskingTheProcessor) {
    for (const DirectShowBase::CMediaType &type :
         {AudioType(Format(2, 24)), AudioType(Tagged(WAVE_FORMAT_PCM, 2, 32)),
          AudioType(Tagged(WAVE_FORMAT_IEEE_FLOAT, 2, 16)), ExtensibleAudioType(2, 24), ExtensibleAudioType(2, 32),
          AudioType(Format(3, 16)), AudioType(Format(0, 16)), AudioType(Tagged(WAVE_FORMAT_ADPCM, 2, 16))}) {
        CRecordingProcessor processor;
        EXPECT_EQ(kTypeNotAccepted, CheckAudioMediaType(processor, PINDIR_INPUT, &type));
        EXPECT_TRUE(processor.calls.empty());
    }
}

// The filter reads and writes samples by the record's sizes and sets the automation's time base by
// its rate: a record whose sizes are not those of its encoding, whose rate no host streams at, or
// whose extensible part names another encoding than the filter reads is refused before the
// processor is asked.
TEST(AudioMediaTypeTest, RefusesRecordsWhoseSizesRateOrSubFormatDoNotHold) {
    // The block keeps just the first 18 bytes of an extensible record, so its header announces a
    // sub-format that the block no longer holds.
    DirectShowBase::CMediaType shortExtensible = ExtensibleAudioType(2, 16);
    shortExtensible.SetFormat(ExtensibleAudioType(2, 16).Format(), sizeof(WAVEFORMATEX));
    struct CCase {
        const char *name;
        DirectShowBase::CMediaType type;
    };
    // Most changes keep the other fields consistent, so that one rule is what refuses the record.
    // At 7999 Hz the bytes per second follow as 7999 * 4, since a stereo 16-bit frame takes 4
    // bytes, which leaves only the rate to object to. 4 GHz uses 8-bit mono, whose 1-byte frames
    // keep the product within 32 bits, so the range is tested and not an overflow.
    const CCase cases[] = {
        {"stereo float aligned on 1 byte", Plain(2, 32, [](WAVEFORMATEX &f) { f.nBlockAlign = 1; })},
        {"16-bit aligned on 0 bytes", Plain(2, 16, [](WAVEFORMATEX &f) { f.nBlockAlign = 0; })},
        {"8-bit mono aligned on 2 bytes",
         Plain(1, 8, [](WAVEFORMATEX &f) { f.nBlockAlign = 2, f.nAvgBytesPerSec = 88200; })},
        {"a byte per second short", Plain(2, 16, [](WAVEFORMATEX &f) { --f.nAvgBytesPerSec; })},
        {"the bytes per second of another rate",
         Plain(2, 32, [](WAVEFORMATEX &f) { f.nAvgBytesPerSec = 48000 * 8; })},
        {"no bytes per second", Plain(1, 16, [](WAVEFORMATEX &f) { f.nAvgBytesPerSec = 0; })},
        {"0 Hz", Plain(2, 16, [](WAVEFORMATEX &f) { f.nSamplesPerSec = 0, f.nAvgBytesPerSec = 0; })},
        {"7999 Hz", Plain(2, 16, [](WAVEFORMATEX &f) { f.nSamplesPerSec = 7999, f.nAvgBytesPerSec = 7999 * 4; })},
        {"384001 Hz",
         Plain(1, 8, [](WAVEFORMATEX &f) { f.nSamplesPerSec = 384001, f.nAvgBytesPerSec = 384001; })},
        {"4 GHz", Plain(1, 8, [](WAVEFORMATEX &f) { f.nSamplesPerSec = 0xFFFFFFFF, f.nAvgBytesPerSec = 0xFFFFFFFF; })},
        {"extensible without its extra bytes", Extensible(2, 16, [](WAVEFORMATEXTENSIBLE &f) { f.Format.cbSize = 0; })},
        {"extensible in an 18-byte block", shortExtensible},
        {"extensible float sub-format at 16 bits",
         Extensible(2, 16, [](WAVEFORMATEXTENSIBLE &f) { f.SubFormat = MEDIASUBTYPE_IEEE_FLOAT; })},
        {"extensible ADPCM at 16 bits",
         Extensible(2, 16, [](WAVEFORMATEXTENSIBLE &f) { f.SubFormat = kSubtypeADPCM; })},
        {"extensible with 24 valid bits in 16",
         Extensible(2, 16, [](WAVEFORMATEXTENSIBLE &f) { f.Samples.wValidBitsPerSample = 24; })},
        {"extensible aligned on 2 bytes",
         Extensible(2, 16, [](WAVEFORMATEXTENSIBLE &f) { f.Format.nBlockAlign = 2; })},
    };
    for (const CCase &c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingProcessor processor;
        EXPECT_EQ(kTypeNotAccepted, CheckAudioMediaType(processor, PINDIR_INPUT, &c.type));
        EXPECT_EQ(kTypeNotAccepted, CheckAudioMediaType(processor, PINDIR_OUTPUT, &c.type));
        EXPECT_TRUE(processor.calls.empty());
    }
}

// Both ends of the range belong to it: 8000 and 384000 Hz pass where 7999 and 384001 are refused.
// Valid bits may be fewer than the container's, as 12 in 16, but not more.
TEST(AudioMediaTypeTest, TakesTheRatesAtTheEndsAndExtensibleRecordsOfFewerValidBitsOrNamedSpeakers) {
    const DirectShowBase::CMediaType types[] = {
        Plain(2, 16, [](WAVEFORMATEX &f) { f.nSamplesPerSec = 8000, f.nAvgBytesPerSec = 8000 * 4; }),
        Plain(1, 32, [](WAVEFORMATEX &f) { f.nSamplesPerSec = 384000, f.nAvgBytesPerSec = 384000 * 4; }),
        Extensible(2, 16, [](WAVEFORMATEXTENSIBLE &f) { f.Samples.wValidBitsPerSample = 12; }),
        Extensible(2, 16, [](WAVEFORMATEXTENSIBLE &f) { f.dwChannelMask = SPEAKER_FRONT_LEFT | SPEAKER_FRONT_RIGHT; }),
        Extensible(1, 8, [](WAVEFORMATEXTENSIBLE &f) { f.dwChannelMask = SPEAKER_FRONT_CENTER; }),
    };
    for (const DirectShowBase::CMediaType &type : types) {
        CRecordingProcessor processor;
        EXPECT_EQ(S_OK, CheckAudioMediaType(processor, PINDIR_INPUT, &type));
    }
}

// One processor serves all four types, as none may add to its list. The video and compressed types
// carry a good record, so only the major type or the compression flag can refuse them; shortBlock
// lacks the last 2 of 18 bytes and noBlock has no format at all.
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
    // Only the output answer changes, so the input side still passes. E_FAIL must come back as it
    // is, not turned into kTypeNotAccepted.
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
    // Channel count and encoding may differ between the sides, here 32-bit mono to 16-bit stereo;
    // the rate may not.
    EXPECT_EQ(S_OK, CheckAudioTransform(processor, &mono, &stereo));
    EXPECT_EQ((std::vector<const char *>{"input", "output", "transform"}), processor.calls);

    processor.calls.clear();
    // Each side is acceptable alone, so both checks run; the differing rates then end it before
    // the transform check.
    EXPECT_EQ(kTypeNotAccepted, CheckAudioTransform(processor, &stereo, &otherRate));
    EXPECT_EQ((std::vector<const char *>{"input", "output"}), processor.calls);

    EXPECT_EQ(kTypeNotAccepted, CheckAudioTransform(processor, &wide, &stereo));
    EXPECT_EQ(E_POINTER, CheckAudioTransform(processor, nullptr, &stereo));
    EXPECT_EQ(E_POINTER, CheckAudioTransform(processor, &stereo, nullptr));

    // Both sides are now the same good type, so the codes can only be the processor's: first its
    // input refusal, then, with that lifted, its answer about the pair.
    processor.inputResult = E_FAIL;
    EXPECT_EQ(E_FAIL, CheckAudioTransform(processor, &stereo, &stereo));
    processor.inputResult = S_OK;
    processor.transformResult = kTypeNotAccepted;
    EXPECT_EQ(kTypeNotAccepted, CheckAudioTransform(processor, &stereo, &stereo));
}

} // namespace AudioMediaTypeTest
