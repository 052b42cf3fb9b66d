#include "WexelExt/DXPlugin/DXPlugProcessor.h"

#include "Audio/DSP/Support/AllocationCounter.h"
#include "Audio/DSP/Support/TestFilter.h"
#include "Support/DXPluginTestSupport.h"

#include "WexelExt/DXPlugin/SilenceCounter.h"

#include <gtest/gtest.h>

#include "Wexel/Audio/DSP/MIDI/MIDIEvent.h"
#include "Wexel/Audio/Plugin/MIDICCMessage.h"
#include "Wexel/Core/Serialization/DataObjects/XmlDataObject.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace DXPlugProcessorTest {

using DXPluginTest::CDXPluginInstance;
using DXPluginTest::CTestSample;
using WexelExt::DXPlugin::CDXBuffer;

namespace {

const HRESULT kTypeNotAccepted = static_cast<HRESULT>(0x8004022AL);
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Blocks of one format through the processor, in samples of their own.
class DXPlugProcessorTest : public testing::Test {
protected:
    // Stereo with 32 bits is the float format that ProcessFloat writes. A test for integer samples
    // calls SetFormats again before it processes anything.
    void SetUp() override { instance.SetFormats(2, 32); }

    // The buffer only points at the sample, so the sample has to outlive every Process call that
    // uses the buffer.
    CDXBuffer Buffer(CTestSample &sample, int frames) {
        CDXBuffer buffer;
        buffer.frames = frames;
        buffer.sample = &sample;
        return buffer;
    }
    // A stereo float block holding value in every sample.
    HRESULT ProcessFloat(int frames, float value, CTestSample *output = nullptr) {
        // Two channels of four bytes each: 64 frames take 512 bytes. An output passed in by the
        // caller has to be at least this large.
        CTestSample input(static_cast<size_t>(frames) * 2 * sizeof(float));
        for (int i = 0; i < frames * 2; ++i)
            input.As<float>()[i] = value;
        // Takes the output when the caller doesn't want to look at it, so that the processor still
        // has somewhere to write.
        CTestSample own(input.data.size());
        CDXBuffer in = Buffer(input, frames);
        CDXBuffer out = Buffer(output ? *output : own, frames);
        return instance.processor->Process(0, &in, &out);
    }
    // A null input is a different request from a block of zeros: it can end in S_FALSE once the
    // tail is over, while a block of zeros still returns S_OK.
    HRESULT ProcessWithoutInput(int frames) {
        CTestSample output(static_cast<size_t>(frames) * 2 * sizeof(float));
        CDXBuffer out = Buffer(output, frames);
        return instance.processor->Process(0, nullptr, &out);
    }

    // Has to stay the first member: the two references below are bound through it, and members are
    // initialized in the order of their declaration.
    CDXPluginInstance instance;
    DSPTest::CStubFilter &dsp = *instance.dsp;
    WexelExt::DXPlugin::CMediaParams &params = *instance.mediaParams;
};

TEST_F(DXPlugProcessorTest, BlocksAtMost1e10InMagnitudeAreSilence) {
    struct CCase {
        float value;
        bool silent;
    };
    // The values 9.9999994e-11f and 1.00000001e-10f are neighbouring floats on either side of
    // 1e-10. An inclusive comparison with a limit rounded to float would take the second for
    // silence as well. NaN counts as silence, so it doesn't reach the DSP's normal processing.
    const CCase cases[] = {
        {9.9999994e-11f, true}, {-9.9999994e-11f, true}, {kNaN, true}, {1.00000001e-10f, false}, {-1e-9f, false}};
    for (const CCase &c : cases) {
        SCOPED_TRACE(c.value);
        // The stub's counters run on through all cases, so each case looks at the difference that
        // its own block makes.
        const int silence = dsp.silenceCalls;
        const int process = dsp.processCalls;
        EXPECT_EQ(S_OK, ProcessFloat(64, c.value));
        EXPECT_EQ(c.silent ? 1 : 0, dsp.silenceCalls - silence);
        EXPECT_EQ(c.silent ? 0 : 1, dsp.processCalls - process);
    }
}

TEST_F(DXPlugProcessorTest, BlocksWithoutInputProduceOutputUntilTheTailHasPassed) {
    struct CCase {
        int32_t tail;
        std::vector<HRESULT> results;
    };
    // With blocks of 128 frames a tail of 256 covers exactly two blocks without input, and the
    // third gets S_FALSE. Tails of 0 and -1 both end at once.
    const CCase cases[] = {
        {256, {S_OK, S_OK, S_FALSE, S_FALSE}},
        {0, {S_FALSE, S_FALSE}},
        {-1, {S_FALSE}},
    };
    for (const CCase &c : cases) {
        SCOPED_TRACE(c.tail);
        dsp.tail = c.tail;
        // A block with signal comes first, so that the tail is measured from sound and not from
        // the silent blocks of the case before.
        ASSERT_EQ(S_OK, ProcessFloat(128, 0.5f));
        for (size_t i = 0; i < c.results.size(); ++i)
            EXPECT_EQ(c.results[i], ProcessWithoutInput(128)) << "block " << i;
        EXPECT_EQ(S_OK, ProcessFloat(128, 0.0f)) << "a silent block with input always holds output";
    }
}

TEST_F(DXPlugProcessorTest, BypassFollowsTheBypassParameterFromOneHalf) {
    struct CCase {
        float value;
        bool bypassed;
    };
    // The order matters for NaN: it follows 1.0, which bypasses, so the expected false shows that
    // NaN is taken as a value below one half and not merely ignored.
    const CCase cases[] = {{0.5f, true}, {0.4999f, false}, {1.0f, true}, {kNaN, false}, {0.0f, false}};
    for (const CCase &c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_EQ(S_OK, params.SetParam(CDXPluginInstance::kBypass, c.value));
        // The bypass state is read after a block has run with the new value, not straight after
        // SetParam.
        ProcessFloat(16, 0.25f);
        EXPECT_EQ(c.bypassed, instance.processor->GetInternals().GetBypassManager().IsBypassed());
    }
}

// Every way into a parameter (the host's value, an envelope, a saved state, a preset file, MIDI,
// the editor) passes one clamp point: whatever the value, the DSP gets one within the parameter's
// range, the adapter holds the same, and the host reads that value's position back. Non-finite
// values are refused (an envelope), or taken as the host's NaN and infinities are (its value), or
// leave the parameter as it was (the rest).
TEST_F(DXPlugProcessorTest, EveryPathIntoAParameterPassesOneClampPoint) {
    const double inf = std::numeric_limits<double>::infinity();
    // Values on the parameter's own scale of 0 to 10: non-finite ones, huge ones, one just past
    // each end and one inside. Paths that go through float turn 1e300 into infinity, while 1e30
    // divided by 10 still fits, so the two test different things there.
    const double values[] = {std::nan(""), inf, -inf, 1e300, -1e300, 1e30, 10.5, -0.5, 7.5};
    const DWORD index = CDXPluginInstance::kLong;
    // The host's index is one above the DSP's, so the adapter and SetParam take index while the
    // stub's arrays take param.
    const int param = static_cast<int>(index) - 1;
    WexelExt::DXPlugin::CDXParamAdapter &adapter = instance.Adapter(index);
    Wexel::Audio::Plugin::CAudioPluginInternals &internals = instance.processor->GetInternals();
    char folder[MAX_PATH] = {};
    // The path that Windows returns ends with a backslash, so the file name is appended without a
    // separator.
    GetTempPathA(MAX_PATH, folder);
    const std::string presetPath = std::string(folder) + "ClampPointTest.preset";

    // The state text with the parameter's value written as text.
    const auto stateWith = [&](double value) {
        // Writes the complete current state and then swaps a single attribute, so that everything
        // else in the text stays exactly as the plugin saves it.
        Wexel::Serialization::CXmlDataObject document("Preset", 0);
        char *printed = nullptr;
        EXPECT_TRUE(internals.WriteState(document) && document.SaveToText(&printed));
        std::string text(printed);
        // The text comes back as an array that this side has to free, so it is copied into a
        // string first.
        delete[] printed;
        // The equals sign and quote belong to the key, so that p1 can't match the start of p12.
        // The text from behind the key up to the closing quote is what gets replaced, which relies
        // on the state containing this attribute.
        const std::string key = "p" + std::to_string(index) + "=\"";
        const size_t at = text.find(key) + key.size();
        // The stream's default of six significant digits is enough for the finite test values:
        // 10.5 stays 10.5, and 1e300 becomes 1e+300.
        std::ostringstream number;
        number << value;
        return text.replace(at, text.find('"', at) - at, number.str());
    };
    const auto readState = [&](const std::string &text) {
        Wexel::Serialization::CXmlDataObject document("Preset", 0);
        return document.LoadFromText(text.c_str(), text.size()) && internals.ReadState(document);
    };
    struct CPath {
        const char *name;
        std::function<void(double)> apply;
    };
    // Each path takes the value on the 0 to 10 scale. Those that speak the host's normalized scale
    // divide by 10 themselves, so 7.5 is sent as 0.75.
    const CPath paths[] = {
        {"SetParam", [&](double v) { params.SetParam(index, static_cast<float>(v / 10)); }},
        {"envelope",
         [&](double v) {
             // Start and end are equal, so the envelope has the same value wherever it is
             // evaluated. Times are in units of 100 ns, which makes the segment one second long.
             MP_ENVELOPE_SEGMENT segment{0, 10000000, static_cast<float>(v / 10), static_cast<float>(v / 10),
                                         MP_CURVE_LINEAR, 0};
             const HRESULT added = params.AddEnvelope(index, 1, &segment);
             // Finiteness is tested after the conversion to float, because 1e300 is finite as a
             // double but not as the segment's float. It is therefore expected to be refused
             // together with NaN and the infinities.
             EXPECT_EQ(std::isfinite(static_cast<float>(v / 10)) ? S_OK : E_INVALIDARG, added);
             // The envelope's value has to be picked up before the segment is flushed, and the
             // flush keeps it from steering the parameter in later rounds.
             params.UpdateValuesAt(0);
             params.FlushEnvelope(index, 0, 10000000);
         }},
        {"state", [&](double v) { readState(stateWith(v)); }},
        {"preset",
         [&](double v) {
             // The stream is a temporary, so it is destroyed and the file closed at the end of
             // this statement, before the preset is loaded from it.
             std::ofstream(presetPath) << stateWith(v);
             internals.LoadPresetFile(presetPath.c_str());
         }},
        {"MIDI",
         [&](double v) {
             // A control range wider than the parameter's, whose ends lie outside it.
             Wexel::Audio::Plugin::IMIDICCSetting &setting = internals.GetMIDIController().GetInputSettings().GetAt(
                 static_cast<int>(index));
             setting.SetMIDIEnabled(true);
             setting.SetType(0);
             setting.SetChannel(0);
             setting.SetNumber(21);
             setting.SetMin(-100.0);
             setting.SetMax(100.0);
             Wexel::Audio::MIDI::CMIDIEvent event;
             event.SetSize(3);
             // A control change on the first MIDI channel for controller 21, matching the channel
             // and number set above.
             event.GetData()[0] = 0xB0;
             event.GetData()[1] = 21;
             // A controller can't carry the value itself, so only its side counts: 127 asks for
             // 100 and 0 asks for -100, both outside the parameter's range. NaN compares false and
             // sends 0.
             event.GetData()[2] = v > 5 ? 127 : 0;
             Wexel::Audio::Plugin::CMIDICCMessage message;
             internals.HandleMIDIEvent(event, message);
         }},
        {"editor", [&](double v) { adapter.SetValue(v); }},
    };
    for (const CPath &path : paths) {
        for (const double value : values) {
            SCOPED_TRACE(testing::Message() << path.name << " " << value);
            // Each round starts from 3.0, so a value that is refused shows up as 3.0 and not as
            // the result of the round before.
            adapter.SetValue(3.0);
            ProcessFloat(16, 0.25f);
            // Kept for the case that the next block reports no change, when the DSP still works
            // with the value it got here. If the stub has no end values yet, the 3.0 just set is
            // used.
            const double before = dsp.lastEndValues.empty() ? 3.0 : dsp.lastEndValues[param];
            path.apply(value);
            ProcessFloat(16, 0.25f);
            const double taken = adapter.GetValue();
            // Written as two comparisons that must hold, so that NaN fails as well.
            EXPECT_TRUE(taken >= 0.0 && taken <= 10.0) << taken;
            const double heard = dsp.lastHadChanges ? dsp.lastEndValues[param] : before;
            EXPECT_EQ(taken, heard) << "the DSP and the adapter";
            // Lies outside the normalized range, so a GetParam that left it unwritten would not
            // pass for a real position.
            MP_DATA position = -1.0f;
            ASSERT_EQ(S_OK, params.GetParam(index, &position));
            EXPECT_NEAR(adapter.ValueToNormalized(taken), position, 1e-6) << "the host and the adapter";
            // The envelope is left out because it refuses some of these values, and the parameter
            // then need not move to 10. The name is compared as a string, since comparing two char
            // pointers would compare addresses.
            if (value > 10.0 && path.name != std::string("envelope")) {
                EXPECT_EQ(10.0, taken);
            }
        }
    }
    internals.GetMIDIController().GetInputSettings().GetAt(static_cast<int>(index)).SetMIDIEnabled(false);
    DeleteFileA(presetPath.c_str());
}

// Both ends of the integer range have to survive the way to float and back: 32767 must not be
// scaled down and -32768 must not be clipped. Eight-bit samples are unsigned with silence at 128,
// so 0 and 255 are their extremes.
TEST_F(DXPlugProcessorTest, IntegerSamplesPassThroughAtUnityUnchanged) {
    struct CCase {
        int bits;
        std::vector<int> input;
        std::vector<int> output;
    };
    const CCase cases[] = {
        {16, {-32768, 32767, 0, 16384}, {-32768, 32767, 0, 16384}},
        {8, {0, 255, 128, 64}, {0, 255, 128, 64}},
    };
    for (const CCase &c : cases) {
        SCOPED_TRACE(c.bits);
        instance.SetFormats(2, c.bits);
        // Four values are two stereo frames, which take 8 bytes at 16 bits and 4 bytes at 8 bits.
        const size_t bytes = c.input.size() * static_cast<size_t>(c.bits / 8);
        CTestSample input(bytes);
        CTestSample output(bytes);
        for (size_t i = 0; i < c.input.size(); ++i) {
            if (c.bits == 16)
                input.As<int16_t>()[i] = static_cast<int16_t>(c.input[i]);
            else
                input.data[i] = static_cast<BYTE>(c.input[i]);
        }
        CDXBuffer in = Buffer(input, 2);
        CDXBuffer out = Buffer(output, 2);
        ASSERT_EQ(S_OK, instance.processor->Process(0, &in, &out));
        for (size_t i = 0; i < c.output.size(); ++i)
            EXPECT_EQ(c.output[i], c.bits == 16 ? output.As<int16_t>()[i] : output.data[i]) << i;
    }
}

TEST_F(DXPlugProcessorTest, FloatBlocksAreProcessedInTheHostsBuffer) {
    dsp.gain = 2.0f;
    CTestSample sample(4 * 2 * sizeof(float));
    for (int i = 0; i < 8; ++i)
        sample.As<float>()[i] = 0.125f * static_cast<float>(i);
    CDXBuffer buffer = Buffer(sample, 4);
    // The same buffer serves as input and output. The last sample goes from 0.875 to 1.75, which
    // also shows that float output isn't limited to 1.
    ASSERT_EQ(S_OK, instance.processor->Process(0, &buffer, &buffer));
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(0.25f * static_cast<float>(i), sample.As<float>()[i]) << i;
}

TEST_F(DXPlugProcessorTest, ASetValueRampsLinearlyAcrossTheNextBlock) {
    const int frames = 64;
    // Lets the DSP settle on the initial gain of 0.125, so that the ramp in the next block comes
    // from SetParam alone.
    ProcessFloat(frames, 0.5f);
    ASSERT_EQ(S_OK, params.SetParam(CDXPluginInstance::kGain, 0.75f));
    ProcessFloat(frames, 0.5f);
    ASSERT_TRUE(dsp.lastHadChanges);
    // A single order of variation means a straight line. Its step per frame is (0.75 - 0.125) / 64
    // = 0.009765625, and the other parameter's step stays 0.
    ASSERT_EQ(1u, dsp.lastVariations.size());
    EXPECT_DOUBLE_EQ(0.125, dsp.lastStartValues[0]);
    EXPECT_DOUBLE_EQ(0.75, dsp.lastEndValues[0]);
    EXPECT_DOUBLE_EQ((0.75 - 0.125) / frames, dsp.lastVariations[0][0]);
    EXPECT_EQ(0.0, dsp.lastVariations[0][1]);
    // The ramp takes exactly one block: it has reached 0.75 at the end of the last one, so this
    // block has nothing to change.
    ProcessFloat(frames, 0.5f);
    EXPECT_FALSE(dsp.lastHadChanges);
}

// A square-law envelope over the long parameter (0..10): the DSP's quadratic ramp across the block
// passes through the envelope's value at every sample and ends where the next block starts.
TEST_F(DXPlugProcessorTest, AnEnvelopeRampsQuadraticallyAlongTheHostsCurve) {
    const int frames = 100;
    MP_ENVELOPE_SEGMENT segment{};
    segment.rtStart = 0;
    // 100000 units of 100 ns are 10 ms, or 441 frames at 44100 Hz, so the block of 100 frames ends
    // well inside the segment.
    segment.rtEnd = 10000000 / 100;
    segment.valStart = 0.2f;
    segment.valEnd = 0.8f;
    segment.iCurve = MP_CURVE_SQUARE;
    ASSERT_EQ(S_OK, params.AddEnvelope(CDXPluginInstance::kLong, 1, &segment));
    ASSERT_EQ(S_OK, params.UpdateValuesAt(0));
    ProcessFloat(frames, 0.5f);

    const int param = static_cast<int>(CDXPluginInstance::kLong) - 1;
    ASSERT_TRUE(dsp.lastHadChanges);
    // The second order is the curvature. The value at frame t is start + d1 * t + d2 * t * t,
    // without a factor of one half. Here d2 is about 6 / (441 * 441) = 0.0000309, which takes the
    // parameter from 2.0 to about 2.31 at frame 100.
    ASSERT_EQ(2u, dsp.lastVariations.size());
    const double start = dsp.lastStartValues[param];
    const double d1 = dsp.lastVariations[0][param];
    const double d2 = dsp.lastVariations[1][param];
    EXPECT_NEAR(2.0, start, 1e-5);
    for (int t = 0; t < frames; t += 9) {
        // The block is done and its ramp recorded, so the envelope can now be evaluated frame by
        // frame as the reference.
        ASSERT_EQ(S_OK, params.UpdateValuesAt(t));
        const double expected = 10.0 * params.GetEnvelope(CDXPluginInstance::kLong).GetValue();
        EXPECT_NEAR(expected, start + d1 * t + d2 * t * t, 1e-4) << "sample " << t;
    }
    EXPECT_NEAR(start + d1 * frames + d2 * frames * frames, dsp.lastEndValues[param], 1e-9);
    ASSERT_EQ(S_OK, params.UpdateValuesAt(frames));
    EXPECT_NEAR(10.0 * params.GetEnvelope(CDXPluginInstance::kLong).GetValue(), dsp.lastEndValues[param], 1e-4);
    EXPECT_EQ(0.0, dsp.lastVariations[1][0]) << "parameters set by hand get no curvature";
}

// An envelope that jumps where a block starts: the block starts at the new value, flagged, so that
// the DSP ramps from there rather than from where the block before ended.
TEST_F(DXPlugProcessorTest, ABlockThatStartsOnANewSegmentFlagsItsStartValue) {
    // At 44100 Hz the first segment's 10 ms are exactly 441 frames, so the second block starts
    // right on the jump.
    const int frames = 441;
    MP_ENVELOPE_SEGMENT segments[2] = {};
    segments[0].rtEnd = 100000;
    segments[0].valStart = segments[0].valEnd = 0.2f;
    segments[0].iCurve = MP_CURVE_LINEAR;
    segments[1].rtStart = 100000;
    segments[1].rtEnd = 200000;
    segments[1].valStart = 0.8f;
    segments[1].valEnd = 0.6f;
    segments[1].iCurve = MP_CURVE_SQUARE;
    ASSERT_EQ(S_OK, params.AddEnvelope(CDXPluginInstance::kLong, 2, segments));
    const int param = static_cast<int>(CDXPluginInstance::kLong) - 1;

    ASSERT_EQ(S_OK, params.UpdateValuesAt(0));
    ProcessFloat(frames, 0.5f);
    ASSERT_TRUE(dsp.lastHadChanges);
    EXPECT_NEAR(2.0, dsp.lastEndValues[param], 1e-5);

    ASSERT_EQ(S_OK, params.UpdateValuesAt(frames));
    ProcessFloat(frames, 0.5f);
    ASSERT_TRUE(dsp.lastHadChanges);
    // The block before ended at 2.0. Without the flag the DSP would glide from 2.0, although the
    // envelope is already at 8.0 on the first frame.
    EXPECT_NEAR(8.0, dsp.lastStartValues[param], 1e-5);
    EXPECT_TRUE(dsp.lastStartFlags[param]);
    EXPECT_FALSE(dsp.lastStartFlags[0]) << "a parameter set by hand starts where it ended";

    ASSERT_EQ(S_OK, params.UpdateValuesAt(2 * frames));
    ProcessFloat(frames, 0.5f);
    // Either outcome passes, no change at all or a change without the start flag, because frame
    // 882 is also where the second segment ends.
    EXPECT_FALSE(dsp.lastHadChanges && dsp.lastStartFlags[param]) << "the next block continues the segment";
}

// The stub adds up the events of both blocks: a total of 2 means that the second block got none,
// where handing them out again would give 4. The queue has to be empty afterwards.
TEST_F(DXPlugProcessorTest, MIDIEventsOfASampleReachOnlyItsFirstSegment) {
    auto &events = instance.processor->GetMIDIEvents();
    events.SetSize(2, false);
    ProcessFloat(32, 0.5f);
    ProcessFloat(32, 0.5f);
    EXPECT_EQ(2, dsp.midiEventsSeen);
    EXPECT_EQ(0, events.GetCount());
}

TEST_F(DXPlugProcessorTest, FormatsNeedTheDSPsChannelCount) {
    const WAVEFORMATEX stereo = DXPluginTest::Format(2, 16);
    const WAVEFORMATEX mono = DXPluginTest::Format(1, 16);
    EXPECT_EQ(S_OK, instance.processor->IsValidInputFormat(&stereo));
    EXPECT_EQ(S_OK, instance.processor->IsValidOutputFormat(&stereo));
    EXPECT_EQ(kTypeNotAccepted, instance.processor->IsValidInputFormat(&mono));
    EXPECT_EQ(S_OK, instance.processor->IsValidTransform(&stereo, &stereo));
    // A transform is refused as soon as one side has the wrong channel count, even if the other
    // would be accepted alone.
    EXPECT_EQ(kTypeNotAccepted, instance.processor->IsValidTransform(&stereo, &mono));
}

TEST_F(DXPlugProcessorTest, OutputValuesArePublishedWhenTheRefreshIsDue) {
    ProcessFloat(64, 0.5f);
    // Whatever this first publication delivers is thrown away, so that the entries checked below
    // can only come from the change to 0.5.
    instance.processor->PublishOutputValues(true);
    instance.processor->outputValues.clear();
    dsp.outputValues.SetValue(0, 0.5);
    ProcessFloat(64, 0.5f);
    instance.processor->PublishOutputValues(true);
    EXPECT_TRUE(instance.processor->outputValues.empty()) << "882 samples make a refresh period at 44100 Hz";

    // The blocks so far come to 128 frames, short of the 882 needed. These 1024 carry the count
    // past it.
    ProcessFloat(1024, 0.5f);
    instance.processor->PublishOutputValues(true);
    ASSERT_EQ(1u, instance.processor->outputValues.size());
    // Output parameters have a numbering of their own from 0, apart from the host's index for the
    // same parameter. The value has to arrive in all three places: the published list, the adapter
    // and the host's view.
    EXPECT_EQ(0, instance.processor->outputValues[0].first);
    EXPECT_DOUBLE_EQ(0.5, instance.processor->outputValues[0].second);
    EXPECT_DOUBLE_EQ(0.5, instance.Adapter(CDXPluginInstance::kLevel).GetValue());
    MP_DATA value = 0.0f;
    params.GetParam(CDXPluginInstance::kLevel, &value);
    EXPECT_FLOAT_EQ(0.5f, value);
}

// Once the conversion buffers have grown, blocks of every path allocate nothing: integer
// conversion, a value set and ramped, an envelope, silence and the MIDI events of the block.
// An effect keyed by a side chain takes more inputs than the filter's one pin gives: the DSP is
// handed every stream of its layout, the side chain's reading silence.
TEST(DXPlugProcessorSideChainTest, ASideChainTheHostCannotFeedReadsSilence) {
    const int channels = 2;
    for (const int sideChain : {1, 2}) {
        SCOPED_TRACE(sideChain);
        DSPTest::CStubFilter *stub = DXPluginTest::NewStubEffect();
        // The side chain is added before the instance is built around the stub, so the layout is
        // complete from the start.
        stub->AddSideChain(sideChain);
        CDXPluginInstance instance(stub);
        instance.SetFormats(channels, 32);
        const int frames = 64;
        CTestSample input(static_cast<size_t>(frames * channels) * sizeof(float));
        for (int i = 0; i < frames * channels; ++i)
            input.As<float>()[i] = 0.5f;
        CTestSample output(input.data.size());
        CDXBuffer in;
        in.frames = frames;
        in.sample = &input;
        CDXBuffer out = in;
        out.sample = &output;
        ASSERT_EQ(S_OK, instance.processor->Process(0, &in, &out));
        // Two main channels and a mono side chain make 3 inputs, a stereo one makes 4, although
        // the host's sample holds only two channels.
        EXPECT_EQ(channels + sideChain, stub->lastInputsCount);
        EXPECT_EQ(1, stub->processCalls);
    }
}

TEST(DXPlugProcessorAllocationTest, BlocksAllocateNothingOnceTheBuffersHaveGrown) {
    auto *gain = new DSPTest::CGainTestFilter(2, 1 << 20);
    gain->logging = false;
    CDXPluginInstance instance(gain);
    instance.SetFormats(2, 16);
    WexelExt::DXPlugin::CMediaParams &params = *instance.mediaParams;
    const int frames = 256;
    CTestSample input(static_cast<size_t>(frames) * 4);
    CTestSample output(input.data.size());
    for (int i = 0; i < frames * 2; ++i)
        input.As<int16_t>()[i] = static_cast<int16_t>(i * 37);
    CDXBuffer in{frames, 0, &input, 0};
    CDXBuffer out{frames, 0, &output, 0};
    MP_ENVELOPE_SEGMENT segment{};
    segment.rtEnd = 10000000;
    segment.valEnd = 1.0f;
    segment.iCurve = MP_CURVE_SQUARE;
    auto &events = instance.processor->GetMIDIEvents();
    // Growing to eight events and back to none leaves the storage in place, so that the two events
    // queued during the count need no memory.
    events.SetSize(8, false);
    events.SetSize(0, false);
    // Warm-up: a block with input, one without and a publication each run once, so that memory
    // they take on first use is not counted.
    ASSERT_EQ(S_OK, instance.processor->Process(0, &in, &out));
    ASSERT_EQ(S_OK, instance.processor->Process(0, nullptr, &out));
    instance.processor->PublishOutputValues(true);
    // The host's automation thread stores segments; only their evaluation is the block's.
    ASSERT_EQ(S_OK, params.AddEnvelope(1, 1, &segment));

    // Counting starts here, so everything that may allocate once has to be above this line.
    DSPTest::CAllocationScope allocations;
    events.SetSize(2, false);
    params.SetParam(1, 0.5f);
    instance.processor->Process(frames, &in, &out);
    params.UpdateValuesAt(2 * frames);
    instance.processor->Process(2 * frames, &in, &out);
    instance.processor->Process(3 * frames, nullptr, &out);
    instance.processor->PublishOutputValues(true);
    EXPECT_EQ(0u, allocations.GetCount());
}

// A stream starts with the "Bypass" the host set while it was stopped, with no fade left from the
// last stream: the effect is heard from the first sample, and switches set meanwhile hold from it
// (an effect that is bypassed takes no switches).
TEST(DXPlugProcessorStreamStartTest, AStreamStartsWithTheBypassSetBeforeIt) {
    auto *gain = new DSPTest::CGainTestFilter(2);
    gain->logging = false;
    CDXPluginInstance instance(gain);
    instance.SetFormats(2, 32);
    WexelExt::DXPlugin::CMediaParams &params = *instance.mediaParams;
    const int frames = 64;
    CTestSample input(static_cast<size_t>(frames) * 2 * sizeof(float));
    CTestSample output(input.data.size());
    for (int i = 0; i < frames * 2; ++i)
        input.As<float>()[i] = 0.25f;
    CDXBuffer in{frames, 0, &input, 0};
    CDXBuffer out{frames, 0, &output, 0};
    ASSERT_EQ(S_OK, params.SetParam(CDXPluginInstance::kGain, 0.5f));
    // Bypassed, active and bypassed again, so that each later stream starts in the opposite state
    // from the one before and a leftover would show.
    for (const bool bypassed : {true, false, true}) {
        SCOPED_TRACE(bypassed);
        // The order is the point: stop the stream, change the parameter while it is stopped, then
        // start again.
        ASSERT_EQ(S_OK, instance.processor->FreeResources());
        ASSERT_EQ(S_OK, params.SetParam(CDXPluginInstance::kBypass, bypassed ? 1.0f : 0.0f));
        ASSERT_EQ(S_OK, instance.processor->AllocateResources());
        ASSERT_EQ(S_OK, instance.processor->Process(0, &in, &out));
        const float expected = bypassed ? 0.25f : 0.25f * static_cast<float>(gain->GetGain());
        // The first and the last sample of the block are both checked, since a fade in progress
        // would move at least one of them away from the expected level.
        EXPECT_FLOAT_EQ(expected, output.As<float>()[0]);
        EXPECT_FLOAT_EQ(expected, output.As<float>()[2 * frames - 1]);
        // Another 39 blocks, or 2496 frames, take the stream well past its start before it is
        // stopped.
        for (int block = 1; block < 40; ++block)
            ASSERT_EQ(S_OK, instance.processor->Process(block * frames, &in, &out));
    }
    // With a gain of exactly 1, bypassed and active output would be equal and the checks above
    // would prove nothing.
    EXPECT_NE(1.0, gain->GetGain());
}

// A media sample whose buffer the host follows with bytes of its own, which no block may touch.
class CGuardedSample : public CTestSample {
public:
    static constexpr size_t kGuard = 64;
    static constexpr BYTE kPattern = 0x5A;

    // Allocates more than it reports: for 256 bytes the vector holds 320, and the last 64 carry
    // the pattern.
    explicit CGuardedSample(size_t bytes) : CTestSample(bytes + kGuard) {
        std::fill(data.end() - kGuard, data.end(), kPattern);
    }
    // Reports the size without the guard, so that the processor sees only the part it may write.
    long STDMETHODCALLTYPE GetSize() override { return static_cast<long>(data.size() - kGuard); }
    long STDMETHODCALLTYPE GetActualDataLength() override { return GetSize(); }
    bool GuardIsIntact() const {
        return std::all_of(data.end() - kGuard, data.end(), [](BYTE b) { return b == kPattern; });
    }
};

// A stub effect with the parameters of every test instance and no outputs at all.
DSPTest::CStubFilter *NewEffectWithoutOutputs() {
    // Two inputs and no outputs. Parameters are added in a fixed order because tests address them
    // by index.
    auto *dsp = new DSPTest::CStubFilter(2, 0, {"Gain", "Mix"});
    dsp->AddInputParam(new Wexel::DataModel::Objects::CParamInfo(0, 0.0, 1.0, 1.0, "Switch", "", ""));
    dsp->AddInputParam(
        new Wexel::DataModel::Objects::CParamInfo(2, 0.0, 10.0, 5.0, CDXPluginInstance::kLongName, "", ""));
    dsp->AddOutputParam("Level");
    return dsp;
}

// Float input with 16-bit output: the output sample holds half the input's bytes. Silent blocks
// past the tail, and the blocks of an effect without outputs, go out converted, never as the
// input's raw bytes (which wrote a whole float block over the 16-bit buffer and past its end).
TEST(DXPlugProcessorFormatsTest, FloatInputWithSixteenBitOutputWritesNoFurtherThanTheOutput) {
    struct CCase {
        const char *name;
        bool withOutputs;
        float value;
        int16_t expected;
    };
    // The signal case expects 0.25 * 32768 = 8192. The silent ones expect zeros that were really
    // written.
    const CCase cases[] = {
        {"silence past the tail", true, 0.0f, 0},
        {"silence without outputs", false, 0.0f, 0},
        {"signal without outputs", false, 0.25f, 8192},
    };
    for (const CCase &c : cases) {
        SCOPED_TRACE(c.name);
        DSPTest::CStubFilter *stub = c.withOutputs ? DXPluginTest::NewStubEffect() : NewEffectWithoutOutputs();
        // With no tail, a silent block is past it from the start.
        stub->tail = 0;
        CDXPluginInstance instance(stub);
        // The two formats are set one by one because SetFormats takes a single bit depth, and
        // resources are allocated only once both are known. A block is then 512 bytes of input and
        // 256 bytes of output.
        instance.processor->SetInputFormat(DXPluginTest::Format(2, 32));
        instance.processor->SetOutputFormat(DXPluginTest::Format(2, 16));
        ASSERT_EQ(S_OK, instance.processor->AllocateResources());
        const int frames = 64;
        for (int block = 0; block < 3; ++block) {
            CTestSample input(static_cast<size_t>(frames) * 2 * sizeof(float));
            std::fill_n(input.As<float>(), frames * 2, c.value);
            CGuardedSample output(static_cast<size_t>(frames) * 2 * sizeof(int16_t));
            // Fills the output with something other than silence, so that a block the processor
            // never wrote reads 4369 per sample and not the expected 0.
            std::fill_n(output.data.begin(), output.GetSize(), BYTE(0x11));
            CDXBuffer in{frames, 0, &input, 0};
            CDXBuffer out{frames, 0, &output, 0};
            EXPECT_EQ(S_OK, instance.processor->Process(0, &in, &out)) << block;
            EXPECT_TRUE(output.GuardIsIntact()) << "written past the output at block " << block;
            EXPECT_EQ(std::vector<int16_t>(frames * 2, c.expected),
                      std::vector<int16_t>(output.As<int16_t>(), output.As<int16_t>() + frames * 2))
                << block;
        }
    }
}

// The count of silent frames held against the tail stops at its largest value: wrapping, it made a
// stream silent for 2^31 frames (12.4 hours at 48000 Hz) start an almost endless tail.
TEST(DXPlugProcessorSilenceTest, TheSilentFrameCountStopsAtItsLargestValue) {
    const int32_t most = std::numeric_limits<int32_t>::max();
    struct CCase {
        int32_t start;
        int32_t frames;
        int32_t counted;
    };
    // The second case lands exactly on the maximum and the third would pass it by one. Adding
    // nothing or a negative number leaves the count alone.
    const CCase cases[] = {
        {0, 512, 512}, {most - 512, 512, most}, {most - 511, 512, most}, {most, 4096, most}, {100, 0, 100},
        {100, -5, 100},
    };
    for (const CCase &c : cases) {
        WexelExt::DXPlugin::CSilenceCounter counter(c.start);
        counter.Add(c.frames);
        EXPECT_EQ(c.counted, counter.GetFrames()) << c.start << " + " << c.frames;
    }
    WexelExt::DXPlugin::CSilenceCounter counter(most - 100);
    // 100 frames below the maximum plus 4096 would wrap to a negative count, which would look as
    // if the tail had only just begun.
    counter.Add(4096);
    EXPECT_FALSE(counter.IsWithinTail(2000000)) << "a tail of 45 s is long over";
    // The largest value stands for an endless tail. The stopped count is equal to it here and
    // still has to be within it.
    EXPECT_TRUE(counter.IsWithinTail(most)) << "an endless tail goes on";
    EXPECT_FALSE(WexelExt::DXPlugin::CSilenceCounter(0).IsWithinTail(-1)) << "no tail at all";
    counter.Reset();
    EXPECT_EQ(0, counter.GetFrames());
}

TEST_F(DXPlugProcessorTest, NoOutputBlockProducesNothing) {
    CTestSample input(64);
    CDXBuffer in = Buffer(input, 8);
    EXPECT_EQ(S_FALSE, instance.processor->Process(0, &in, nullptr));
    // Neither way into the DSP may be taken, and the sum is 0 only if both counters are.
    EXPECT_EQ(0, dsp.processCalls + dsp.silenceCalls);
}

TEST_F(DXPlugProcessorTest, FreeingResourcesReleasesEveryCapture) {
    // One input and one output parameter are captured, so the release has to reach both kinds.
    instance.Adapter(CDXPluginInstance::kGain).Capture();
    instance.Adapter(CDXPluginInstance::kLevel).Capture();
    ASSERT_EQ(S_OK, instance.processor->FreeResources());
    EXPECT_FALSE(instance.Adapter(CDXPluginInstance::kGain).IsCaptured());
    EXPECT_FALSE(instance.Adapter(CDXPluginInstance::kLevel).IsCaptured());
}

} // namespace

} // namespace DXPlugProcessorTest
