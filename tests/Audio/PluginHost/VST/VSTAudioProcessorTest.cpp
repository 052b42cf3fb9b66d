/*
 * Runs the host's VST 2 audio processor against the test plug-in and checks both ends: the
 * requests the plug-in logged and the samples, events or time information that came through. A
 * test sets the driver's configuration before Create, calls Prepare to fix rate, block size and
 * channels, then processes a context built by the helpers below. Where creation and preparation
 * would add entries of their own, the log is cleared just before the step under test. Samples are
 * small whole numbers and the gain is 1 or 2, so floats can be compared exactly.
 */
#include "Wexel/Audio/PluginHost/VST/VSTAudioProcessor.h"

#include "Audio/PluginHost/Support/VST2TestPluginDriver.h"
#include "Platform/VST2/Opcodes.h"
#include "Platform/VST2/TimeInfo.h"
#include "Wexel/Audio/DSP/MIDI/BufferMIDITarget.h"
#include "Wexel/Audio/DSP/MIDI/MIDIEvent.h"
#include "Wexel/Audio/DSP/ProcessorIOMap.h"
#include "Wexel/Audio/PluginHost/RoutedAudioProcessor.h"
#include "Wexel/Audio/DSP/ProcessContext.h"
#include "Wexel/Audio/DSP/Streams/DynamicAudioStream.h"
#include "Wexel/Audio/DSP/TransportInfo.h"
#include "Wexel/DataModel/DSP/FilterSetup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace VSTAudioProcessorTest {

using VST2TestSupport::CDriver;
using Wexel::Audio::DSP::CDynamicAudioStreams;
using Wexel::Audio::DSP::CFilterSetup;
using Wexel::Audio::DSP::CProcessContext;
using Wexel::Audio::MIDI::CBufferMIDITarget;
using Wexel::Audio::MIDI::CMIDIEvent;
using Wexel::Audio::MIDI::IConstMIDIEvent;
using Wexel::Audio::VSTHost::CVSTAudioProcessor;
using namespace VST2;

using V = std::vector<float>;

// Every channel gets the same samples. The count is set before the copy, so that the stream has
// room for them.
CDynamicAudioStreams Streams(int channels, const V &samples) {
    CDynamicAudioStreams streams(channels);
    for (int c = 0; c < channels; ++c) {
        streams[c].SetSamplesCount(static_cast<int32_t>(samples.size()));
        std::memcpy(streams[c].GetSamples(), samples.data(), samples.size() * sizeof(float));
    }
    return streams;
}

// Counts from 1, not 0, so that the first sample differs from silence and a delay can be read off
// the output.
V Ramp(int n) {
    V samples(n);
    for (int k = 0; k < n; ++k)
        samples[k] = static_cast<float>(k + 1);
    return samples;
}

// Reads the samples as adjacent floats without looking at the stride, which suits the streams made
// by Streams but not interleaved ones.
V Samples(const CDynamicAudioStreams &streams, int channel) {
    const auto &stream = streams.GetAt(channel);
    return V(stream.GetConstSamples(), stream.GetConstSamples() + stream.GetSamplesCount());
}

// One block over the streams.
CProcessContext Block(const Wexel::Containers::IConstVector<Wexel::Audio::DSP::IAudioStream> &inputs,
                      Wexel::Containers::IVector<Wexel::Audio::DSP::IAudioStream> &outputs, int32_t samples) {
    // The context keeps only pointers, so the streams must outlive it. Transport and MIDI are left
    // at their defaults, and a test that needs them sets them afterwards.
    CProcessContext context;
    context.inputs = &inputs;
    context.outputs = &outputs;
    context.samplesCount = samples;
    return context;
}

// A channel count of -1 asks for no particular number, and the test plug-in then runs with its two
// inputs and two outputs. A maxBlock of 0 leaves the block size to the processor, which takes
// 1024.
CFilterSetup BlockSetup(int32_t maxBlock, int32_t inputs = -1, int32_t outputs = -1) {
    CFilterSetup setup;
    setup.maxBlockSize = maxBlock;
    setup.inputChannels = inputs;
    setup.outputChannels = outputs;
    return setup;
}

// Frames of every processReplacing call.
std::vector<int64_t> ProcessCalls(const CDriver &driver) {
    // A block that is cut into slices gives one element for each slice, in order.
    std::vector<int64_t> frames;
    for (const VST2Test::CLogEntry &entry : driver.Log('P'))
        frames.push_back(entry.value);
    return frames;
}

class CMIDIEvents : public Wexel::Containers::IConstVector<IConstMIDIEvent> {
public:
    // The time counts samples from the start of the block and may have a fraction.
    void Add(double time, unsigned char status, unsigned char data1, unsigned char data2) {
        CMIDIEvent event;
        event.SetTime(time);
        event.GetData()[0] = status;
        event.GetData()[1] = data1;
        event.GetData()[2] = data2;
        m_events.push_back(event);
    }
    int GetCount() const override { return static_cast<int>(m_events.size()); }
    const IConstMIDIEvent &GetAt(int index) const override { return m_events[index]; }

private:
    std::vector<CMIDIEvent> m_events;
};

// A playing transport with fixed answers. The values mostly differ from one another and from those
// used without a transport, so a mixed-up field shows in the time information.
class CTransport : public Wexel::Audio::DSP::ITransportInfo {
public:
    double GetTempo() const override { return 120.0; }
    int GetTimeSignatureNumerator() const override { return 3; }
    int GetTimeSignatureDenominator() const override { return 4; }
    bool IsPlaying() const override { return true; }
    bool IsCycleActive() const override { return true; }
    bool IsRecording() const override { return false; }
    int64_t GetSamplePosition() const override { return 96000; }
    double GetTimeInSeconds() const override { return 2.0; }
    double GetQuarterNotePosition() const override { return 4.0; }
    double GetBarStartPosition() const override { return 3.0; }
    double GetCycleStart() const override { return 2.0; }
    double GetCycleEnd() const override { return 10.0; }
    int GetSMPTEFrameRate() const override { return 5; }
    double GetSMPTEOffset() const override { return 2.5; }
};

// Rate, block size and speaker arrangement have to reach the plug-in while it is switched off, so
// the switch-on comes last. A processor that has not been started is not switched off first, which
// is why the first list holds a single MainsChanged.
TEST(VSTAudioProcessorTest, PrepareSetsRateBlockAndArrangementsThenSwitchesOn) {
    CDriver driver;
    auto adapter = driver.Create();
    CVSTAudioProcessor &processor = adapter->GetProcessor();
    driver.ClearLog();
    processor.Prepare(48000.0, BlockSetup(256, 1, 2));
    EXPECT_EQ(std::vector<int32_t>({EffectOpcode::SetSampleRate, EffectOpcode::SetBlockSize,
                                    EffectOpcode::SetSpeakerArrangement, EffectOpcode::MainsChanged}),
              driver.Opcodes());
    EXPECT_EQ(48000.0f, driver.Requests(EffectOpcode::SetSampleRate)[0].opt);
    EXPECT_EQ(256, driver.Requests(EffectOpcode::SetBlockSize)[0].value);
    // One mono input, two stereo outputs, every speaker undefined.
    EXPECT_STREQ("in 0:1:2147483647 out 1:2:2147483647", driver.Requests(EffectOpcode::SetSpeakerArrangement)[0].text);
    EXPECT_EQ(1, driver.Requests(EffectOpcode::MainsChanged)[0].value);
    EXPECT_EQ(1, processor.GetCurrentIOConfiguration()->GetInputs().GetCount());
    EXPECT_TRUE(processor.IsStarted());

    // Preparing again switches off first; Stop and Start do nothing twice.
    driver.ClearLog();
    // No channel counts are asked for this time, so the mono input of the first Prepare goes back
    // to stereo.
    processor.Prepare(44100.0, BlockSetup(0));
    EXPECT_EQ(0, driver.Requests(EffectOpcode::MainsChanged)[0].value);
    EXPECT_EQ(1024, driver.Requests(EffectOpcode::SetBlockSize)[0].value);
    EXPECT_STREQ("in 1:2:2147483647 out 1:2:2147483647", driver.Requests(EffectOpcode::SetSpeakerArrangement)[0].text);
    // The log now holds off and on from the second Prepare. Of the four calls here only the first
    // Stop and the first Start add a request, which makes four in all.
    processor.Stop();
    processor.Stop();
    processor.Start();
    processor.Start();
    EXPECT_EQ(4u, driver.Requests(EffectOpcode::MainsChanged).size());
}

// One input and one output are asked for, but the plug-in refuses the arrangement. The processor
// then has to keep serving the two and two channels the plug-in was made with, since the plug-in
// will still use buffers for all of them.
TEST(VSTAudioProcessorTest, RefusedArrangementsKeepEveryChannel) {
    CDriver driver;
    driver.Config().acceptArrangement = false;
    auto adapter = driver.Create();
    CVSTAudioProcessor &processor = adapter->GetProcessor();
    processor.Prepare(44100.0, BlockSetup(512, 1, 1));
    EXPECT_EQ(2, processor.GetCurrentIOConfiguration()->GetInputs().GetCount());
    EXPECT_EQ(2, processor.GetCurrentIOConfiguration()->GetOutputs().GetCount());
    EXPECT_STREQ("Test In 2", processor.GetProcessInfo()->GetInputs().GetAt(1).GetName());
    EXPECT_STREQ("Test Out 1", processor.GetProcessInfo()->GetOutputs().GetAt(0).GetName());
}

TEST(VSTAudioProcessorTest, AudioGoesThroughThePluginsGainAndLatency) {
    CDriver driver;
    driver.Config().latency = 3;
    auto adapter = driver.Create();
    CVSTAudioProcessor &processor = adapter->GetProcessor();
    processor.Prepare(44100.0, BlockSetup(64));
    EXPECT_EQ(3, processor.GetLatency());
    // The parameter at 1.0 doubles the signal, while its default leaves the samples as they are.
    processor.GetParameters().GetAt(0).SetValue(1.0);
    CDynamicAudioStreams in = Streams(2, Ramp(8));
    CDynamicAudioStreams out = Streams(2, V(8, 0.0f));
    CProcessContext context = Block(in, out, 8);
    processor.Process(context);
    // Input sample k comes out at k + 3, doubled: the first sample, 1, appears as 2 at index 3,
    // and index 7 holds 2 * 5 = 10. The last three input samples are still inside the plug-in.
    EXPECT_EQ(V({0, 0, 0, 2, 4, 6, 8, 10}), Samples(out, 0));
    EXPECT_EQ(V({0, 0, 0, 2, 4, 6, 8, 10}), Samples(out, 1));
}

// The interface forbids blocks longer than the block size the plug-in was set up with: a plug-in
// may have sized its buffers to it.
TEST(VSTAudioProcessorTest, BlocksReachThePluginInSlicesOfTheBlockSizeItWasGiven) {
    // 3000 frames split into 5 * 512 + 440, into 2 * 1024 + 952 with the default block size, and
    // stay whole when the limit is 4096.
    const struct {
        int32_t maxBlock;
        std::vector<int64_t> calls;
    } cases[] = {{512, {512, 512, 512, 512, 512, 440}}, {0, {1024, 1024, 952}}, {4096, {3000}}};
    for (const auto &c : cases) {
        CDriver driver;
        auto adapter = driver.Create();
        CVSTAudioProcessor &processor = adapter->GetProcessor();
        processor.Prepare(44100.0, BlockSetup(c.maxBlock));
        processor.GetParameters().GetAt(0).SetValue(1.0);
        CDynamicAudioStreams in = Streams(2, Ramp(3000));
        CDynamicAudioStreams out = Streams(2, V(3000, 0.0f));
        CProcessContext context = Block(in, out, 3000);
        driver.ClearLog();
        processor.Process(context);
        EXPECT_EQ(c.calls, ProcessCalls(driver)) << c.maxBlock;
        for (const VST2Test::CLogEntry &entry : driver.Log('P'))
            EXPECT_LE(entry.value, entry.index) << c.maxBlock;
        // Comparing the whole output shows a sample lost or repeated where two slices meet. Index
        // 512, the first of the second slice at a block size of 512, must hold 2 * 513 = 1026.
        V expected = Ramp(3000);
        for (float &x : expected)
            x *= 2.0f;
        EXPECT_EQ(expected, Samples(out, 1)) << c.maxBlock;
    }
}

TEST(VSTAudioProcessorTest, AMonoInputFeedsEveryPluginInputAndStridedStreamsAreCopied) {
    CDriver driver;
    auto adapter = driver.Create();
    CVSTAudioProcessor &processor = adapter->GetProcessor();
    // Six frames with a block size of 4 make slices of 4 and 2, so the copy to the strided outputs
    // must also carry on at the right frame in the second slice.
    processor.Prepare(44100.0, BlockSetup(4));
    CDynamicAudioStreams in = Streams(1, V({1, 2, 3, 4, 5, 6}));
    // Two output channels interleaved in one buffer.
    std::vector<float> interleaved(12, 0.0f);
    // Each sample lies two floats after the one before. The count is in frames of one channel, so
    // six samples span the twelve floats of the shared buffer.
    class CStrided : public Wexel::Audio::DSP::IAudioStream {
    public:
        CStrided(float *samples) : m_samples(samples) {}
        float *GetSamples() override { return m_samples; }
        const float *GetConstSamples() const override { return m_samples; }
        int32_t GetSamplesCount() const override { return 6; }
        int32_t GetStride() const override { return 2; }
        bool IsSilent() const override { return false; }
        void SetSilent(bool) override {}

    private:
        float *m_samples;
    };
    // The right channel starts one float after the left, so left takes the even places and right
    // the odd ones. The buffer belongs to the test and must outlive this object.
    class COutputs : public Wexel::Containers::IVector<Wexel::Audio::DSP::IAudioStream> {
    public:
        explicit COutputs(float *buffer) : m_left(buffer), m_right(buffer + 1) {}
        int GetCount() const override { return 2; }
        const Wexel::Audio::DSP::IAudioStream &GetAt(int i) const override { return i ? m_right : m_left; }
        Wexel::Audio::DSP::IAudioStream &GetAt(int i) override { return i ? m_right : m_left; }

    private:
        CStrided m_left;
        CStrided m_right;
    } outputs(interleaved.data());
    CProcessContext context = Block(in, outputs, 6);
    processor.Process(context);
    // Both channels carry the single input at the default gain, so each value appears twice in a
    // row.
    EXPECT_EQ(V({1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6}), interleaved);
}

TEST(VSTAudioProcessorTest, AHostBypassDelaysTheInputsByTheLatencyWithoutCallingThePlugin) {
    CDriver driver;
    driver.Config().latency = 64;
    auto adapter = driver.Create();
    CVSTAudioProcessor &processor = adapter->GetProcessor();
    processor.Prepare(44100.0, BlockSetup(128));
    // This plug-in is not configured to bypass itself, so it gets no request and the processor
    // does the bypass alone.
    processor.SetBypass(true);
    EXPECT_TRUE(driver.Requests(EffectOpcode::SetBypass).empty());
    EXPECT_TRUE(processor.IsBypassed());
    CDynamicAudioStreams in = Streams(2, Ramp(100));
    CDynamicAudioStreams out = Streams(2, V(100, 0.0f));
    CProcessContext context = Block(in, out, 100);
    driver.ClearLog();
    processor.Process(context);
    EXPECT_TRUE(ProcessCalls(driver).empty());
    // The delay equals the plug-in's latency, so switching the bypass does not shift the sound in
    // time. Input sample 0, which is 1, arrives at index 64, and index 99 holds 99 - 63 = 36.
    V expected(100, 0.0f);
    for (int k = 64; k < 100; ++k)
        expected[k] = static_cast<float>(k - 63);
    EXPECT_EQ(expected, Samples(out, 0));
}

// Here the plug-in does the bypass, so it must go on getting its blocks, in contrast to the bypass
// done by the host.
TEST(VSTAudioProcessorTest, APluginThatBypassesItselfIsToldAndStillProcessed) {
    CDriver driver;
    driver.Config().canBypass = true;
    auto adapter = driver.Create();
    CVSTAudioProcessor &processor = adapter->GetProcessor();
    processor.Prepare(44100.0, BlockSetup(128));
    processor.SetBypass(true);
    ASSERT_EQ(1u, driver.Requests(EffectOpcode::SetBypass).size());
    EXPECT_EQ(1, driver.Requests(EffectOpcode::SetBypass)[0].value);
    CDynamicAudioStreams in = Streams(2, Ramp(16));
    CDynamicAudioStreams out = Streams(2, V(16, 0.0f));
    CProcessContext context = Block(in, out, 16);
    // Clearing wipes the SetBypass request too, so that is checked before this point.
    driver.ClearLog();
    processor.Process(context);
    EXPECT_EQ(std::vector<int64_t>({16}), ProcessCalls(driver));
}

// An answer of 0 says nothing about the tail and becomes -1, while 1 means no tail and becomes 0.
// Larger answers are lengths in samples and pass unchanged.
TEST(VSTAudioProcessorTest, TailAnswersBecomeFrameworkTails) {
    const struct {
        int32_t answer;
        int32_t tail;
    } cases[] = {{0, -1}, {1, 0}, {4410, 4410}};
    CDriver driver;
    for (const auto &c : cases) {
        // The answer is part of the configuration, so it is set before Create, and every case gets
        // a plug-in of its own.
        driver.Config().tailSize = c.answer;
        auto adapter = driver.Create();
        EXPECT_EQ(c.tail, adapter->GetProcessor().GetTailLength()) << c.answer;
    }
}

TEST(VSTAudioProcessorTest, TimeInformationWithoutATransportIsAFourFourBarAtTempo100) {
    CDriver driver;
    driver.Config().askTime = true;
    auto adapter = driver.Create();
    CVSTAudioProcessor &processor = adapter->GetProcessor();
    processor.Prepare(48000.0, BlockSetup(64));
    CDynamicAudioStreams in = Streams(2, V(32, 0.0f));
    // The same streams serve as inputs and outputs, so the block is processed in place.
    CProcessContext context = Block(in, in, 32);
    processor.Process(context);
    processor.Process(context);
    TimeInfo info{};
    // Two blocks have run, and the driver gives the time information of the latest one.
    ASSERT_TRUE(driver.LastTimeInfo(&info));
    EXPECT_EQ(100.0, info.tempo);
    EXPECT_EQ(4, info.timeSigNumerator);
    EXPECT_EQ(4, info.timeSigDenominator);
    EXPECT_EQ(48000.0, info.sampleRate);
    EXPECT_EQ(0xB00, info.flags);
    // The time comes from a running clock, so only its sign can be checked.
    EXPECT_GT(info.nanoSeconds, 0.0);
}

TEST(VSTAudioProcessorTest, TimeInformationFollowsTheTransport) {
    CDriver driver;
    driver.Config().receiveTimeInfo = true;
    driver.Config().askTime = true;
    auto adapter = driver.Create();
    CVSTAudioProcessor &processor = adapter->GetProcessor();
    processor.Prepare(48000.0, BlockSetup(64));
    CTransport transport;
    CDynamicAudioStreams in = Streams(2, V(32, 0.0f));
    CProcessContext context = Block(in, in, 32);
    // The processor reads the transport through this pointer during Process, so the transport must
    // live as long as the context is used.
    context.transportInfo = &transport;
    processor.Process(context);
    TimeInfo info{};
    ASSERT_TRUE(driver.LastTimeInfo(&info));
    EXPECT_EQ(96000.0, info.samplePos);
    EXPECT_EQ(4.0, info.ppqPos);
    EXPECT_EQ(120.0, info.tempo);
    EXPECT_EQ(3.0, info.barStartPos);
    EXPECT_EQ(2.0, info.cycleStartPos);
    EXPECT_EQ(10.0, info.cycleEndPos);
    EXPECT_EQ(3, info.timeSigNumerator);
    // VST 2 counts the offset in subframes, 80 to a frame, so the transport's 2.5 gives 200.
    EXPECT_EQ(200, info.smpteOffset);
    EXPECT_EQ(SmpteFrameRate::Fps30, info.smpteFrameRate);
    const int32_t steady = TimeInfoFlags::TransportPlaying | TimeInfoFlags::CycleActive | TimeInfoFlags::NanosValid |
                           TimeInfoFlags::PpqPosValid | TimeInfoFlags::TempoValid | TimeInfoFlags::BarsValid |
                           TimeInfoFlags::CyclePosValid | TimeInfoFlags::TimeSigValid | TimeInfoFlags::SmpteValid;
    EXPECT_EQ(steady | TimeInfoFlags::TransportChanged, info.flags);
    // The transport has not changed since the first block, so TransportChanged must be gone while
    // the other flags stay.
    processor.Process(context);
    ASSERT_TRUE(driver.LastTimeInfo(&info));
    EXPECT_EQ(steady, info.flags);
}

// An event goes to the plug-in just before the slice that contains it, with its time counted from
// the start of that slice. The one at 600.5 falls in the second slice: 600 - 512 = 88, the
// fraction dropped.
TEST(VSTAudioProcessorTest, MIDIEventsReachTheSliceTheyFallIn) {
    CDriver driver;
    auto adapter = driver.Create();
    CVSTAudioProcessor &processor = adapter->GetProcessor();
    processor.Prepare(44100.0, BlockSetup(512));
    CMIDIEvents events;
    events.Add(10.0, 0x90, 60, 100);
    events.Add(600.5, 0x80, 60, 0);
    CDynamicAudioStreams in = Streams(2, V(1000, 0.0f));
    CProcessContext context = Block(in, in, 1000);
    context.midiInput = &events;
    driver.ClearLog();
    processor.Process(context);
    const auto log = driver.Log();
    // Only events and process calls are kept, in the order logged. The number beside an event is
    // its offset in the slice, and beside a process call its frames.
    std::vector<std::pair<char, int32_t>> sequence;
    for (const VST2Test::CLogEntry &entry : log)
        if (entry.kind == 'E' || entry.kind == 'P')
            sequence.push_back({entry.kind, entry.kind == 'E' ? entry.index : static_cast<int32_t>(entry.value)});
    EXPECT_EQ((std::vector<std::pair<char, int32_t>>{{'E', 10}, {'P', 512}, {'E', 88}, {'P', 488}}), sequence);
    const auto received = driver.Log('E');
    ASSERT_EQ(2u, received.size());
    // The message bytes are packed with the status lowest: 0x90, then 60 as 0x3C, then 100 as
    // 0x64.
    EXPECT_EQ(0x643C90, received[0].value);
    EXPECT_EQ(3, received[0].opcode);
    EXPECT_EQ(0x003C80, received[1].value);
}

TEST(VSTAudioProcessorTest, EventsFromThePluginReachTheBlocksTarget) {
    CDriver driver;
    // Makes the plug-in send two events to the host while it processes the block.
    driver.Config().eventsOut = 2;
    auto adapter = driver.Create();
    CVSTAudioProcessor &processor = adapter->GetProcessor();
    processor.Prepare(44100.0, BlockSetup(512));
    CBufferMIDITarget target(16);
    CDynamicAudioStreams in = Streams(2, V(64, 0.0f));
    CProcessContext context = Block(in, in, 64);
    context.midiOutput = &target;
    processor.Process(context);
    ASSERT_EQ(2, target.GetCount());
    EXPECT_EQ(61, target.GetEvents().GetAt(1).GetData()[1]);
    EXPECT_EQ(1.0, target.GetEvents().GetAt(1).GetTime());
    // The host also has to answer 1 to the plug-in's call, which tells it that the events were
    // taken.
    for (const VST2Test::CLogEntry &entry : driver.Log('H')) {
        if (entry.opcode == HostOpcode::ProcessEvents) {
            EXPECT_EQ(1, entry.answer);
        }
    }
}

TEST(VSTAudioProcessorTest, EventsSentBetweenBlocksWaitForTheNextBlocksTarget) {
    CDriver driver;
    auto adapter = driver.Create();
    CVSTAudioProcessor &processor = adapter->GetProcessor();
    processor.Prepare(44100.0, BlockSetup(512));
    // No block is running, so there is no target yet. The processor accepts the events and holds
    // them until a block brings one.
    EXPECT_EQ(1, driver.SendEvents(3));
    CBufferMIDITarget next(16);
    CDynamicAudioStreams in = Streams(2, V(64, 0.0f));
    CProcessContext context = Block(in, in, 64);
    context.midiOutput = &next;
    processor.Process(context);
    ASSERT_EQ(3, next.GetCount());
    EXPECT_EQ(0xB0, next.GetEvents().GetAt(2).GetData()[0]);
    // The events number their last byte from 0, so the third one holding 2 shows that the order
    // was kept.
    EXPECT_EQ(2, next.GetEvents().GetAt(2).GetData()[2]);
    // No event is no success.
    EXPECT_EQ(0, driver.SendEvents(0));
}

TEST(VSTAudioProcessorTest, AnIOMapRoutesTheHostsChannelsThroughThePlugin) {
    CDriver driver;
    auto adapter = driver.Create();
    CVSTAudioProcessor &processor = adapter->GetProcessor();
    processor.Prepare(44100.0, BlockSetup(16));
    processor.GetParameters().GetAt(0).SetValue(1.0);
    // The inputs are crossed: hosted input 0 reads host input 1, and hosted input 1 reads host
    // input 0. Only hosted output 0 is mapped, to host output 1, so what the plug-in writes to its
    // second output goes nowhere.
    Wexel::Audio::DSP::CProcessorIOMap map;
    map.SetInputsCount(2);
    map.SetInputMap(0, 1);
    map.SetInputMap(1, 0);
    map.SetOutputsCount(1);
    map.SetOutputMap(0, 1);
    CDynamicAudioStreams in = Streams(2, V(4, 1.0f));
    // The host's two inputs get different values, so the output shows which one was routed: 3
    // doubled by the gain gives 6, while 1 would give 2.
    std::fill(in[1].GetSamples(), in[1].GetSamples() + 4, 3.0f);
    CDynamicAudioStreams out = Streams(2, V(4, 0.0f));
    CProcessContext context = Block(in, out, 4);
    Wexel::Audio::PluginHost::CRoutedAudioProcessor routed(processor);
    map.Process(routed, context, nullptr);
    // Host output 0 is written by no hosted output: it passes host input 0 through.
    EXPECT_EQ(V(4, 1.0f), Samples(out, 0));
    // Hosted output 0 reads host input 1 and writes host output 1.
    EXPECT_EQ(V(4, 6.0f), Samples(out, 1));
}

} // namespace VSTAudioProcessorTest
