/*
 * Runs audio, MIDI, transport and parameter changes through a hosted test plug-in, then checks
 * both the samples that come out and the calls the plug-in logged. The fixture creates the
 * adapter, Prepare picks a bus configuration and a block size, and ProcessInBlocks or a hand-built
 * context drives Process. The log belongs to the test module and keeps growing, so tests clear it
 * just before the step they measure. The last tests use a plug-in with latency and without a
 * bypass parameter, where the host itself has to delay the signal.
 */
#include "Audio/PluginHost/VST3/TestModule.h"

#include "Platform/VST3/FUID.h"
#include "Wexel/Audio/DSP/MIDI/BufferMIDITarget.h"
#include "Wexel/Audio/DSP/MIDI/MIDIEvent.h"
#include "Wexel/Audio/DSP/ProcessContext.h"
#include "Wexel/Audio/DSP/Streams/AudioStreams.h"
#include "Wexel/Audio/DSP/TransportInfo.h"
#include "Wexel/Audio/PluginHost/VST3/VST3AudioProcessor.h"
#include "Wexel/Audio/PluginHost/VST3/VST3PluginAdapter.h"
#include "Wexel/DataModel/DSP/FilterSetup.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VST3ProcessingTest {

using namespace VST3HostTest;
using Wexel::Audio::DSP::CAudioStreams;
using Wexel::Audio::DSP::CFilterSetup;
using Wexel::Audio::DSP::CProcessContext;
using Wexel::Audio::MIDI::CMIDIEvent;
using Wexel::Audio::MIDI::IConstMIDIEvent;
using Wexel::Audio::VST3Host::CreateVST3PluginAdapter;
using Wexel::Audio::VST3Host::CVST3AudioProcessor;
using Wexel::Audio::VST3Host::CVST3PluginAdapter;
using Lines = std::vector<std::string>;

// Names the class to create from the test bundle; the state tests create the same one.
const Steinberg::FUID GainClass(0x6A1C52F0, 0x3B7D4E21, 0x9E0F5A44, 0xC2D83B17);

// The configurations the test plug-in accepts: main input as wide as the output (mono or stereo),
// a side chain off, mono or stereo.
enum Configuration {
    // The values are indexes into the processor's list of configurations, so their order has to
    // match the cases table in the first test.
    StereoDefault,
    Mono,
    MonoWithMonoSide,
    MonoWithStereoSide,
    StereoWithMonoSide,
    StereoWithStereoSide
};

// Feeds a fixed list of MIDI events to a context. GetAt hands out references into the vector,
// which a later Add can invalidate by reallocating, so all events are added before processing
// starts. GetAt does not check the index.
class CEvents : public Wexel::Containers::IConstVector<IConstMIDIEvent> {
public:
    // The size is set first because the bytes are written through GetData. Every event gets three
    // bytes, even a program change, which passes 0 as the unused last one. The time is in samples
    // from the start of the block.
    void Add(double time, unsigned char status, unsigned char data1, unsigned char data2) {
        CMIDIEvent event;
        event.SetSize(3);
        event.GetData()[0] = status;
        event.GetData()[1] = data1;
        event.GetData()[2] = data2;
        event.SetTime(time);
        m_events.push_back(event);
    }
    int GetCount() const override { return static_cast<int>(m_events.size()); }
    const IConstMIDIEvent &GetAt(int index) const override { return m_events[static_cast<size_t>(index)]; }

private:
    std::vector<CMIDIEvent> m_events;
};

// A playing transport whose numbers agree with each other at 48 kHz: sample 48000 is 1 second,
// which at 120 quarter notes a minute is quarter note 2. A 6/8 bar lasts 3 quarter notes, so that
// position still lies in the bar that starts at 0.
class CTransport : public Wexel::Audio::DSP::ITransportInfo {
public:
    double GetTempo() const override { return 120; }
    int GetTimeSignatureNumerator() const override { return 6; }
    int GetTimeSignatureDenominator() const override { return 8; }
    bool IsPlaying() const override { return true; }
    bool IsCycleActive() const override { return false; }
    bool IsRecording() const override { return false; }
    int64_t GetSamplePosition() const override { return 48000; }
    double GetTimeInSeconds() const override { return 1; }
    double GetQuarterNotePosition() const override { return 2; }
    double GetBarStartPosition() const override { return 0; }
    double GetCycleStart() const override { return 0; }
    double GetCycleEnd() const override { return 0; }
    int GetSMPTEFrameRate() const override { return 0; }
    double GetSMPTEOffset() const override { return 0; }
};

// Owns one test module and one adapter per test. The tests reach the concrete processor through
// Processor() and the general interface through the adapter.
class VST3ProcessingTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_adapter.reset(CreateVST3PluginAdapter(TestBundle().c_str(), GainClass));
        ASSERT_NE(nullptr, m_adapter);
    }
    // The downcast is unchecked and relies on the adapter having been made by
    // CreateVST3PluginAdapter. It gives access to Prepare, Process and the bus arrangements.
    CVST3AudioProcessor &Processor() { return static_cast<CVST3AudioProcessor &>(m_adapter->GetAudioProcessor()); }
    // Can be called repeatedly on the same processor; the tests use that to change the
    // configuration or to start again from a fresh state.
    void Prepare(int configuration, int maxBlockSize, double sampleRate = 44100) {
        CFilterSetup setup;
        setup.ioConfigurationIndex = configuration;
        setup.maxBlockSize = maxBlockSize;
        Processor().Prepare(sampleRate, setup);
    }
    // Processes a stereo signal in blocks of the length, calling beforeBlock with each block's
    // first sample; the output.
    std::vector<float> ProcessInBlocks(const std::vector<float> &left, int block,
                                       const std::function<void(size_t)> &beforeBlock = {}) {
        // The result is interleaved although processing uses one buffer per channel: frame i has
        // its left sample at 2 * i and its right sample at 2 * i + 1.
        std::vector<float> output(left.size() * 2);
        // The block length must be above zero, or start would never advance.
        for (size_t start = 0; start < left.size(); start += static_cast<size_t>(block)) {
            if (beforeBlock)
                beforeBlock(start);
            // The last block takes what is left: 3000 samples in blocks of 37 make 81 full blocks
            // and one of 3.
            const int32_t count =
                static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(block), left.size() - start));
            std::vector<float> in0(left.begin() + static_cast<long>(start),
                                   left.begin() + static_cast<long>(start) + count);
            // The right channel is the left one negated, so swapped, merged or dropped channels
            // show up in the comparisons.
            std::vector<float> in1(in0);
            for (float &sample : in1)
                sample = -sample;
            float *inputs[2] = {in0.data(), in1.data()};
            std::vector<float> out0(static_cast<size_t>(count)), out1(static_cast<size_t>(count));
            float *outputs[2] = {out0.data(), out1.data()};
            CAudioStreams inputStreams(inputs, 2, count);
            CAudioStreams outputStreams(outputs, 2, count);
            CProcessContext context;
            context.inputs = &inputStreams;
            context.outputs = &outputStreams;
            context.samplesCount = count;
            Processor().Process(context);
            for (int32_t i = 0; i < count; ++i) {
                output[2 * (start + static_cast<size_t>(i))] = out0[static_cast<size_t>(i)];
                output[2 * (start + static_cast<size_t>(i)) + 1] = out1[static_cast<size_t>(i)];
            }
        }
        return output;
    }

    // Declared before the adapter because members are destroyed in reverse order: the adapter goes
    // first, while the module object still exists.
    CTestModule m_module;
    std::unique_ptr<CVST3PluginAdapter> m_adapter;
};

TEST_F(VST3ProcessingTest, BusesOfferTheArrangementsThePluginAccepts) {
    const auto &configurations = Processor().GetProcessInfo()->GetIOConfigurations();
    ASSERT_EQ(6, configurations.GetCount());
    // Inputs count the side chain's channels too. They come after the main ones, so the side
    // chain's first channel is inputs minus sideChannels: 4 - 2 = 2 for stereo with a stereo side
    // chain, 2 - 1 = 1 for mono with a mono one.
    const struct {
        int inputs, outputs, inputBuses, sideChannels;
    } cases[] = {{2, 2, 1, 0}, {1, 1, 1, 0}, {2, 1, 2, 1}, {3, 1, 2, 2}, {3, 2, 2, 1}, {4, 2, 2, 2}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const auto &configuration = configurations.GetAt(i);
        EXPECT_EQ(cases[i].inputs, configuration.GetInputs().GetCount());
        EXPECT_EQ(cases[i].outputs, configuration.GetOutputs().GetCount());
        ASSERT_EQ(cases[i].inputBuses, configuration.GetInputBuses().GetCount());
        EXPECT_EQ(1, configuration.GetOutputBuses().GetCount());
        EXPECT_STREQ("Main", configuration.GetInputBuses().GetAt(0).GetName());
        if (cases[i].inputBuses == 2) {
            EXPECT_STREQ("Side Chain", configuration.GetInputBuses().GetAt(1).GetName());
            EXPECT_EQ(cases[i].sideChannels, configuration.GetInputBuses().GetAt(1).GetChannelsCount());
            EXPECT_EQ(cases[i].inputs - cases[i].sideChannels,
                      configuration.GetInputBuses().GetAt(1).GetFirstChannel());
        }
        // The three entries are the main input, the side chain and the main output. The side chain
        // keeps its entry when it is off and is only marked inactive, which is why the size is 3
        // for every configuration.
        const auto &arrangements = Processor().GetBusArrangements(i);
        ASSERT_EQ(3u, arrangements.size());
        EXPECT_EQ(cases[i].inputBuses == 2, arrangements[1].active);
    }
    // The plug-in's own default leaves its side chain off.
    EXPECT_EQ(0x3u, Processor().GetBusArrangements(StereoDefault)[0].arrangement);
    EXPECT_FALSE(Processor().GetBusArrangements(StereoDefault)[1].active);
}

TEST_F(VST3ProcessingTest, PreparingSetsThePluginUpInOrder) {
    // Creating the adapter has already made calls to the plug-in, so the log is cleared to leave
    // those of Prepare alone.
    m_module.ClearLog();
    Prepare(StereoWithMonoSide, 512);
    // Setup and bus arrangements have to come while the plug-in is inactive, so the sequence
    // starts with setActive 0 and ends by activating and then starting processing. Arrangements
    // are speaker bit masks: 3 has two bits set for stereo, 524288 has one for the mono side
    // chain. The activateBus numbers are media type, direction, bus index and state, so "0 0 1 1"
    // turns on the second audio input.
    EXPECT_EQ((Lines{"processor.setActive 0", "processor.setupProcessing 0 0 512 44100",
                     "processor.setBusArrangements in0=3 in1=524288 out0=3", "processor.activateBus 0 0 0 1",
                     "processor.activateBus 0 0 1 1", "processor.activateBus 0 1 0 1", "processor.setActive 1",
                     "processor.setProcessing 1"}),
              m_module.Log({"processor.setActive", "processor.setup", "processor.setBus", "processor.activateBus",
                            "processor.setProcessing"}));
    // Compares addresses: the current configuration is the very object in the list, not an equal
    // copy.
    EXPECT_EQ(&Processor().GetProcessInfo()->GetIOConfigurations().GetAt(StereoWithMonoSide),
              Processor().GetCurrentIOConfiguration());
    // A second prepare switches processing off first.
    m_module.ClearLog();
    // A maximum block size of 0 still announces a usable length, 1024 here. The side chain is
    // switched off with "0 0 1 0" but is still given a stereo arrangement, since the call covers
    // every bus.
    Prepare(StereoDefault, 0);
    EXPECT_EQ((Lines{"processor.setProcessing 0", "processor.setActive 0", "processor.setupProcessing 0 0 1024 44100",
                     "processor.setBusArrangements in0=3 in1=3 out0=3", "processor.activateBus 0 0 0 1",
                     "processor.activateBus 0 0 1 0", "processor.activateBus 0 1 0 1", "processor.setActive 1",
                     "processor.setProcessing 1"}),
              m_module.Log({"processor.setActive", "processor.setup", "processor.setBus", "processor.activateBus",
                            "processor.setProcessing"}));
}

// Blocks longer than the announced maximum reach the plug-in in slices of at most that length.
TEST_F(VST3ProcessingTest, AudioThroughThePluginIsTheSameAtEveryBlockSize) {
    std::vector<float> signal(3000);
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = static_cast<float>(std::sin(i * 0.01));
    m_adapter->GetAudioProcessor().GetParameters().GetAt(0).SetValue(1.5);
    Prepare(StereoDefault, 512);
    // One call with 3000 samples against an announced 512 gives the reference output, which is
    // checked against the gain before the other block sizes are compared with it.
    const std::vector<float> whole = ProcessInBlocks(signal, 3000);
    for (size_t i = 0; i < signal.size(); ++i) {
        ASSERT_FLOAT_EQ(signal[i] * 1.5f, whole[2 * i]) << i;
        ASSERT_FLOAT_EQ(-signal[i] * 1.5f, whole[2 * i + 1]) << i;
    }
    // The comparison is exact, not within a tolerance, so slicing may not change a single bit of
    // the output.
    for (int block : {1, 37, 512, 3000}) {
        m_module.ClearLog();
        EXPECT_EQ(whole, ProcessInBlocks(signal, block)) << block;
        // The filter text is 18 characters long with its trailing space, so substr(18) starts at
        // the sample count.
        for (const std::string &call : m_module.Log({"processor.process "}))
            EXPECT_LE(std::stoi(call.substr(18)), 512) << block;
    }
    m_module.ClearLog();
    ProcessInBlocks(signal, 3000);
    // 3000 is five slices of 512, together 2560, and a last one of 440.
    EXPECT_EQ((Lines{"processor.process 512", "processor.process 512", "processor.process 512", "processor.process 512",
                     "processor.process 512", "processor.process 440"}),
              m_module.Log({"processor.process "}));
}

TEST_F(VST3ProcessingTest, ParameterChangesAreSentOnceAsTheyChange) {
    Prepare(StereoDefault, 512);
    const std::vector<float> signal(64, 0.5f);
    // Cleared after Prepare, so that the first block shows that unchanged parameters are not sent
    // again.
    m_module.ClearLog();
    ProcessInBlocks(signal, 64);
    EXPECT_TRUE(m_module.Log({"processor.parameter"}).empty());
    // One change goes through the parameter object and one through the processor; both must
    // arrive. They are set in the order 1, 0 but logged as 100, 101. The plug-in receives
    // normalized values: 0.5 becomes 0.25 and 2 becomes 2/3. The second block adds nothing to the
    // log, because a change is sent once.
    m_adapter->GetAudioProcessor().GetParameters().GetAt(1).SetValue(2);
    m_adapter->GetAudioProcessor().SetParameterValue(0, 0.5);
    ProcessInBlocks(signal, 64);
    ProcessInBlocks(signal, 64);
    EXPECT_EQ((Lines{"processor.parameter 100 0.25 at 0", "processor.parameter 101 0.666667 at 0"}),
              m_module.Log({"processor.parameter"}));
}

// Each event reaches the slice that holds its time, at its place within that slice.
TEST_F(VST3ProcessingTest, MIDIReachesEverySliceOfALongBlock) {
    Prepare(StereoDefault, 512);
    CEvents events;
    // With slices starting at 0, 512 and 1024, the first two events fall into separate slices and
    // the last two share the third.
    events.Add(10, 0x90, 60, 127);
    events.Add(600, 0x80, 60, 64);
    events.Add(1030, 0xB0, 7, 127);
    events.Add(1040, 0xC0, 2, 0);
    std::vector<float> in(1100), out0(1100), out1(1100);
    // A single input channel is given to a stereo configuration; the test looks at events only,
    // not at the samples.
    float *inputs[1] = {in.data()};
    float *outputs[2] = {out0.data(), out1.data()};
    CAudioStreams inputStreams(inputs, 1, 1100);
    CAudioStreams outputStreams(outputs, 2, 1100);
    Wexel::Audio::MIDI::CBufferMIDITarget midiOut(16);
    CProcessContext context;
    context.inputs = &inputStreams;
    context.outputs = &outputStreams;
    context.samplesCount = 1100;
    context.midiInput = &events;
    context.midiOutput = &midiOut;
    m_module.ClearLog();
    Processor().Process(context);
    // Times are relative to the slice: 600 - 512 = 88, 1030 - 1024 = 6 and 1040 - 1024 = 16.
    // Velocity is scaled by 127, so 64 gives 0.503937. The controller and the program change
    // arrive as parameter changes instead of events: controller 7 at 127 sets parameter 100 to 1,
    // and program 2 sets parameter 102 to 2/3.
    EXPECT_EQ((Lines{"processor.process 512", "processor.event 0 at 10 pitch 60 velocity 1", "processor.process 512",
                     "processor.event 1 at 88 pitch 60 velocity 0.503937", "processor.process 76",
                     "processor.parameter 100 1 at 6", "processor.parameter 102 0.666667 at 16"}),
              m_module.Log({"processor.process", "processor.event", "processor.parameter"}));
    // The plug-in's output events come back at their times in the block.
    ASSERT_EQ(2, midiOut.GetEvents().GetCount());
    EXPECT_EQ(10.0, midiOut.GetEvents().GetAt(0).GetTime());
    EXPECT_EQ(600.0, midiOut.GetEvents().GetAt(1).GetTime());
    EXPECT_EQ(0x80, midiOut.GetEvents().GetAt(1).GetData()[0]);
}

// The quarter-note position advances with the tempo, whatever the meter.
TEST_F(VST3ProcessingTest, TheTransportAdvancesBetweenSlices) {
    // A maximum of 480 cuts the 960 samples into two equal slices, while the transport is supplied
    // only once for the whole block.
    Prepare(StereoDefault, 480, 48000);
    CTransport transport;
    std::vector<float> in(960), out0(960), out1(960);
    float *inputs[1] = {in.data()};
    float *outputs[2] = {out0.data(), out1.data()};
    CAudioStreams inputStreams(inputs, 1, 960);
    CAudioStreams outputStreams(outputs, 2, 960);
    CProcessContext context;
    context.inputs = &inputStreams;
    context.outputs = &outputStreams;
    context.samplesCount = 960;
    context.transportInfo = &transport;
    m_module.ClearLog();
    Processor().Process(context);
    // 480 samples at 48 kHz and 120 quarter notes a minute are 0.02 quarter notes; 0x2E02 is
    // playing with music time, tempo, meter and bar position valid.
    EXPECT_EQ((Lines{"processor.transport 48000 2 0 120 6/8 state 0x2f02",
                     "processor.transport 48480 2.02 0 120 6/8 state 0x2f02"}),
              m_module.Log({"processor.transport"}));
}

TEST_F(VST3ProcessingTest, ChangesReachAnIdlePluginWithoutProcessing) {
    Prepare(StereoDefault, 512);
    m_module.ClearLog();
    m_adapter->GetAudioProcessor().GetParameters().GetAt(0).SetValue(0.5);
    // The idle delivery takes over 1.5 s after the last prepare or process, counted in the plug-in's
    // timer ticks, which come late on a busy machine: the wait is for the delivery, with a limit
    // only a broken delivery reaches.
    Lines delivered;
    // Stops at the first logged call and gives up after 600 polls of 50 ms. No Process call is
    // made here, so an entry can only come from the idle delivery, which carries the change in a
    // call with zero samples.
    for (int waited = 0; waited < 30000 && delivered.empty(); waited += 50) {
        Sleep(50);
        delivered = m_module.Log({"processor.process", "processor.parameter"});
    }
    EXPECT_EQ((Lines{"processor.process 0", "processor.parameter 100 0.25 at 0"}), delivered);
}

TEST_F(VST3ProcessingTest, BypassWithTheBypassParameterOrByTheHost) {
    Prepare(StereoDefault, 512);
    m_adapter->GetAudioProcessor().SetBypass(true);
    EXPECT_TRUE(m_adapter->GetAudioProcessor().IsBypassed());
    m_module.ClearLog();
    const std::vector<float> signal(16, 0.5f);
    // A gain of 2 would turn 0.5 into 1, so an output of 0.5 shows that the bypass took effect.
    // The gain change is still delivered along with the bypass parameter 103.
    m_adapter->GetAudioProcessor().GetParameters().GetAt(0).SetValue(2);
    const std::vector<float> output = ProcessInBlocks(signal, 16);
    // The plug-in's own bypass: processed, unity.
    EXPECT_EQ(0.5f, output[0]);
    EXPECT_EQ((Lines{"processor.parameter 100 1 at 0", "processor.parameter 103 1 at 0"}),
              m_module.Log({"processor.parameter"}));
}

// The host's own bypass of a plug-in without a bypass parameter keeps the signal where the
// plug-in's latency puts it.
class VST3HostBypassTest : public VST3ProcessingTest {
protected:
    // The flags are set before the base SetUp creates the adapter, so the host meets a plug-in
    // that already has the latency and lacks the bypass parameter.
    void SetUp() override {
        m_module.Configure("no-bypass-parameter latency-3");
        VST3ProcessingTest::SetUp();
        Prepare(StereoDefault, 512);
    }
};

TEST_F(VST3HostBypassTest, SwitchingBypassKeepsTheSignalInTime) {
    // Samples 1, 2, 3 ...; bypassed from the ninth to the sixteenth.
    std::vector<float> signal(24);
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = static_cast<float>(i + 1);
    // With a latency of 3, sample 1 comes out at index 3. The plug-in stops after input 8 still
    // holding 6, 7 and 8. The host's own delay plays these at indexes 8 to 10, and the plug-in
    // gives them out again at 16 to 18, in place of 14, 15 and 16.
    std::vector<float> expected(signal.size(), 0.0f);
    for (size_t i = 3; i < signal.size(); ++i)
        expected[i] = signal[i - 3];
    // Back from bypass, the plug-in first gives out what it held from before the bypass.
    for (size_t i = 16; i < 19; ++i)
        expected[i] = signal[i - 11];
    // Each length divides 8, so both bypass switches fall exactly on a block start. Preparing
    // again clears the delayed samples of the previous round.
    for (int block : {1, 2, 4, 8}) {
        SCOPED_TRACE(block);
        Prepare(StereoDefault, 512);
        m_module.ClearLog();
        const std::vector<float> output =
            ProcessInBlocks(signal, block, [this](size_t start) { Processor().SetBypass(start >= 8 && start < 16); });
        for (size_t i = 0; i < signal.size(); ++i) {
            EXPECT_EQ(expected[i], output[2 * i]) << i;
            EXPECT_EQ(-expected[i], output[2 * i + 1]) << i;
        }
        // The plug-in did not process the bypassed samples.
        int processed = 0;
        // Of the 24 samples, the 8 bypassed ones never reach the plug-in.
        for (const std::string &call : m_module.Log({"processor.process "}))
            processed += std::stoi(call.substr(18));
        EXPECT_EQ(16, processed);
    }
}

TEST_F(VST3HostBypassTest, BypassedPluginGetsChangesAndTheLineFlushesWhenInputsStop) {
    std::vector<float> signal(8);
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = static_cast<float>(i + 1);
    Processor().SetBypass(true);
    m_module.ClearLog();
    Processor().GetParameters().GetAt(0).SetValue(1.5);
    const std::vector<float> output = ProcessInBlocks(signal, 8);
    EXPECT_TRUE(Processor().IsBypassed());
    // While bypassed, the plug-in gets its parameter change in a call without samples; 1.5 arrives
    // normalized as 0.75.
    EXPECT_EQ((Lines{"processor.process 0", "processor.parameter 100 0.75 at 0"}),
              m_module.Log({"processor.process", "processor.parameter"}));
    // The output is interleaved, so index 4 is the left sample of frame 2, still inside the
    // latency. Index 6 is frame 3, where sample 1 appears, and index 15 is the right sample of
    // frame 7, the negated fifth sample.
    EXPECT_EQ(0.0f, output[4]);
    EXPECT_EQ(1.0f, output[6]);
    EXPECT_EQ(-5.0f, output[15]);
    // Without inputs, the samples still delayed come out, then silence.
    std::vector<float> out0(4, 9.0f), out1(4, 9.0f), out2(4, 9.0f);
    float *outputs[3] = {out0.data(), out1.data(), out2.data()};
    CAudioStreams outputStreams(outputs, 3, 4);
    CProcessContext context;
    context.outputs = &outputStreams;
    context.samplesCount = 4;
    Processor().Process(context);
    EXPECT_EQ((std::vector<float>{6, 7, 8, 0}), out0);
    EXPECT_EQ((std::vector<float>{-6, -7, -8, 0}), out1);
    // A host output beyond the plug-in's channels carries silence.
    EXPECT_EQ((std::vector<float>{0, 0, 0, 0}), out2);
    Processor().Process(context);
    EXPECT_EQ((std::vector<float>{0, 0, 0, 0}), out0);
}

} // namespace VST3ProcessingTest
