/*
 * Checks the manager that switches one filter in and out without clicks, by fading between the
 * filter's output and its input delayed by the filter's latency. The manager holds a gain, a
 * signed step and a state: 2 is steady, 1 fades the output, and 0 is the stage in which only the
 * input is heard while the filter is still kept active. Switching out goes through 1, 0 and 2,
 * switching in through 0, 1 and 2. The fixture feeds blocks to one mono stub filter, which counts
 * its calls and delays its output by its latency.
 */
#include "Audio/DSP/Support/StubFilter.h"
#include "Audio/DSP/Support/TestStreams.h"

#include "Wexel/Audio/DSP/FilterBypassManager.h"
#include "Wexel/Audio/DSP/MIDI/MIDIEvent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace FilterBypassManagerTest {

using namespace Wexel::Audio::DSP;
using DSPTest::CStubFilter;
using Wexel::Audio::MIDI::CMIDIEvent;
using Wexel::Audio::MIDI::IConstMIDIEvent;

namespace {

// Presents a list of event times as the read-only event vector a context expects. The events are
// held by value, so references from GetAt last as long as this object; the index is not checked.
class CEvents : public Wexel::Containers::IConstVector<IConstMIDIEvent> {
public:
    explicit CEvents(std::vector<double> times) {
        for (double time : times) {
            CMIDIEvent event;
            event.SetTime(time);
            m_events.push_back(event);
        }
    }
    int GetCount() const override { return static_cast<int>(m_events.size()); }
    const IConstMIDIEvent &GetAt(int index) const override { return m_events[index]; }

private:
    std::vector<CMIDIEvent> m_events;
};

// Counts the events that reach the output and accepts them all.
class CRecordingTarget : public Wexel::Audio::MIDI::IMIDITarget {
public:
    bool AddEvent(const IConstMIDIEvent &) override {
        ++received;
        return true;
    }
    bool AddEvents(const Wexel::Containers::IConstVector<IConstMIDIEvent> &events) override {
        received += events.GetCount();
        return true;
    }
    int received = 0;
};

// One mono filter behind a bypass manager, fed block by block.
class BypassManagerTest : public ::testing::Test {
protected:
    // Latency and fade time are both set before the manager's Initialize, which works out the step
    // from them.
    void Prepare(double sampleRate, int32_t latency, double fadeMs, int32_t maxBlock = 64) {
        filter.latency = latency;
        filter.Initialize(sampleRate, CFilterSetup());
        manager.SetFadeTime(fadeMs);
        manager.Initialize(filter, sampleRate, maxBlock);
    }

    // Runs one block of the given input and returns the output.
    std::vector<float> Run(const std::vector<float> &input, bool silent = false) {
        // Streams are new for each block, so whatever carries over between blocks is held by the
        // manager or the filter. The fill of -99 exposes samples that were not written.
        CDynamicAudioStreams in = DSPTest::MakeStreams({input});
        CDynamicAudioStreams out = DSPTest::MakeStreams({std::vector<float>(input.size(), -99.0f)});
        CProcessContext context;
        if (!silent)
            context.inputs = &in;
        context.outputs = &out;
        context.samplesCount = static_cast<int32_t>(input.size());
        if (silent)
            manager.ProcessSilence(context);
        else
            manager.Process(context);
        return DSPTest::Read(out.GetAt(0), context.samplesCount);
    }

    CStubFilter filter{1, 1};
    CFilterBypassManager manager;
};

// The gain change per sample is 1 over the fade length in samples: 44100 Hz and 20 ms give about
// 1/882. The constant 0.001f widened to double is slightly more than 0.001, so the exact order of
// types matters to the result.
float ExpectedStep(double rate, double ms) {
    return static_cast<float>(1.0 / (rate * ms * static_cast<double>(0.001f)));
}

} // namespace

TEST_F(BypassManagerTest, StepFollowsTheFadeTimeAndNeverEndsBeforeTheLatency) {
    struct Case {
        double rate;
        double ms;
        int32_t latency;
        float step;
    };
    // A latency of 100 is shorter than the 882 samples of the fade and changes nothing, while 2000
    // is longer and sets the step to 1/2000. A fade time of 0 gives a step of 0, which stands for
    // switching at once.
    const Case cases[] = {
        {44100.0, 20.0, 0, ExpectedStep(44100.0, 20.0)}, {44100.0, 20.0, 100, ExpectedStep(44100.0, 20.0)},
        {44100.0, 20.0, 2000, 1.0f / 2000.0f},           {44100.0, 0.0, 0, 0.0f},
        {48000.0, 5.0, 0, ExpectedStep(48000.0, 5.0)},
    };
    for (const Case &c : cases) {
        CStubFilter stub(1, 1);
        stub.latency = c.latency;
        CFilterBypassManager bypass;
        bypass.SetFadeTime(c.ms);
        bypass.Initialize(stub, c.rate, 256);
        EXPECT_FLOAT_EQ(bypass.GetStep(), c.step) << c.rate << " Hz, " << c.ms << " ms, latency " << c.latency;
        EXPECT_EQ(bypass.GetLatency(), c.latency);
    }
    EXPECT_NEAR(ExpectedStep(44100.0, 20.0), 1.0f / 882.0f, 1e-9);
}

TEST_F(BypassManagerTest, BypassedOutputIsTheInputDelayedByExactlyTheLatencyAcrossBlocks) {
    Prepare(44100.0, 64, 0.0, 100);
    // With this gain, filter output leaking into the bypassed signal would show at once.
    filter.gain = 5.0f;
    manager.SetBypass(true);
    // Without a fade there is nothing to wait for, so the filter is told within SetBypass itself.
    EXPECT_TRUE(filter.bypassed);
    std::vector<float> input, output;
    for (int block = 0; block < 4; ++block) {
        std::vector<float> samples(100);
        for (int k = 0; k < 100; ++k)
            samples[k] = static_cast<float>(block * 100 + k + 1);
        const std::vector<float> out = Run(samples);
        input.insert(input.end(), samples.begin(), samples.end());
        output.insert(output.end(), out.begin(), out.end());
    }
    // The first 64 samples come from the empty delay line. With blocks of 100 the delay spans
    // block borders: sample 100 must be input 36.
    for (size_t k = 0; k < output.size(); ++k)
        ASSERT_EQ(output[k], k < 64 ? 0.0f : input[k - 64]) << "sample " << k;
    EXPECT_EQ(filter.processCalls, 0);
    // A bypassed filter still gets a silent block for each block of audio, so its time moves on.
    EXPECT_EQ(filter.silenceCalls, 4);
}

TEST_F(BypassManagerTest, WithoutFadeTimeSwitchingIsImmediate) {
    Prepare(44100.0, 0, 0.0);
    filter.gain = 2.0f;
    EXPECT_EQ(Run({1, 1, 1, 1}), (std::vector<float>{2, 2, 2, 2}));
    manager.SetBypass(true);
    EXPECT_EQ(Run({1, 1, 1, 1}), (std::vector<float>{1, 1, 1, 1}));
    manager.SetBypass(false);
    EXPECT_EQ(Run({1, 1, 1, 1}), (std::vector<float>{2, 2, 2, 2}));
}

// Latency 32 forces a step of exactly 1/32, so every fade stage lasts one block of 32 samples.
TEST_F(BypassManagerTest, SwitchingOutAndBackInRunsBothFadeStagesInOrder) {
    // One millisecond at 1000 Hz is a single sample, so the latency decides the length of the
    // fade.
    Prepare(1000.0, 32, 1.0, 32);
    ASSERT_EQ(manager.GetStep(), 1.0f / 32.0f);
    filter.gain = 3.0f;
    const std::vector<float> ones(32, 1.0f);
    // This block only fills the filter's delay; its full output is heard from the next one.
    Run(ones);
    EXPECT_EQ(Run(ones), std::vector<float>(32, 3.0f));

    // The filter is told it is bypassed once nothing of it is heard, and active at once.
    manager.SetBypass(true);
    EXPECT_EQ(manager.GetState(), 1);
    EXPECT_FALSE(filter.bypassed);
    std::vector<float> out = Run(ones);
    // The mix is dry + (wet - dry) * gain with dry 1 and wet 3, and the gain falls from 1: at k =
    // 16 it is 0.5 and the output is 2.
    for (int k = 0; k < 32; ++k)
        ASSERT_FLOAT_EQ(out[k], 1.0f + 2.0f * (1.0f - k / 32.0f)) << k;
    EXPECT_EQ(manager.GetState(), 0);
    EXPECT_FALSE(filter.bypassed);
    EXPECT_EQ(Run(ones), ones);
    EXPECT_EQ(manager.GetState(), 2);
    EXPECT_TRUE(filter.bypassed);
    EXPECT_EQ(Run(ones), ones);

    manager.SetBypass(false);
    EXPECT_FALSE(filter.bypassed);
    EXPECT_EQ(manager.GetState(), 0);
    EXPECT_EQ(Run(ones), ones);
    EXPECT_EQ(manager.GetState(), 1);
    out = Run(ones);
    // The filter's output now is its input of the block before (ramped from 0 up) times 3.
    for (int k = 0; k < 32; ++k) {
        const float g = k / 32.0f;
        // The gain and the delayed input ramp rise together, so at k = 16 the filter gives 1.5 and
        // the mix is 1 + (1.5 - 1) * 0.5 = 1.25.
        ASSERT_NEAR(out[k], 1.0f + (3.0f * g - 1.0f) * g, 1e-5f) << k;
    }
    EXPECT_EQ(manager.GetState(), 2);
    EXPECT_EQ(Run(ones), std::vector<float>(32, 3.0f));
}

TEST_F(BypassManagerTest, SwitchingBackMidFadeReversesTheRampWithoutTheInputFade) {
    Prepare(1000.0, 32, 1.0, 32);
    filter.gain = 3.0f;
    const std::vector<float> ones(10, 1.0f);
    Run(ones);
    manager.SetBypass(true);
    // Ten samples are less than the 32 of a fade, so the switch back below comes while the gain is
    // still on its way down.
    Run(ones);
    EXPECT_EQ(manager.GetState(), 1);
    EXPECT_NEAR(manager.GetGain(), 1.0f - 10.0f / 32.0f, 1e-6f);
    manager.SetBypass(false);
    // The sign of the step is the direction of the fade; a positive step raises the gain.
    EXPECT_GT(manager.GetStep(), 0.0f);
    Run(ones);
    EXPECT_EQ(manager.GetState(), 2);
    // The gain must stop at exactly 1, not merely near it, for the state to count as steady.
    EXPECT_EQ(manager.GetGain(), 1.0f);
    EXPECT_FALSE(manager.IsBypassed());
    EXPECT_EQ(filter.silenceCalls, 0);
}

TEST_F(BypassManagerTest, MIDIGoesStraightToTheOutputWhileBypassed) {
    Prepare(44100.0, 0, 0.0);
    CEvents events({0.0, 3.0});
    CRecordingTarget target;
    CDynamicAudioStreams in = DSPTest::MakeStreams({{1, 2, 3, 4}});
    CProcessContext context;
    context.inputs = &in;
    context.outputs = &in;
    context.samplesCount = 4;
    context.midiInput = &events;
    context.midiOutput = &target;

    manager.Process(context);
    EXPECT_EQ(filter.midiEventsSeen, 2);
    EXPECT_EQ(filter.lastMidiOutput, &target);
    // The stub does not forward events, so the target stays empty while the filter is active.
    EXPECT_EQ(target.received, 0);

    manager.SetBypass(true);
    manager.Process(context);
    manager.ProcessSilence(context);
    EXPECT_EQ(filter.midiEventsSeen, 2);
    // The filter must not see the real target while bypassed, or its own events would mix with
    // those passed through.
    EXPECT_NE(filter.lastMidiOutput, &target);
    // Two events from Process and two from ProcessSilence.
    EXPECT_EQ(target.received, 4);
}

TEST_F(BypassManagerTest, AFilterThatHandlesBypassGetsEveryBlockUnchanged) {
    Prepare(44100.0, 16, 20.0);
    filter.gain = 2.0f;
    // The manager was prepared with a latency of 16; setting the stub to 0 afterwards makes it
    // answer without delay, so its samples can be compared directly.
    filter.latency = 0;
    filter.handlesBypass = true;
    manager.SetBypass(true);
    // The doubled input from the first sample on shows that neither a fade nor the dry signal was
    // mixed in.
    EXPECT_EQ(Run({1, 2, 3}), (std::vector<float>{2, 4, 6}));
    EXPECT_EQ(filter.processCalls, 1);
    EXPECT_EQ(filter.lastInputsCount, 1);
}

TEST_F(BypassManagerTest, SilentBlocksEndAnOutputFadeInEitherDirection) {
    for (bool switchOut : {true, false}) {
        CStubFilter stub(1, 1);
        stub.latency = 8;
        CFilterBypassManager bypass;
        bypass.SetFadeTime(1.0);
        if (!switchOut)
            bypass.SetBypass(true);
        bypass.Initialize(stub, 1000.0, 8);
        bypass.SetBypass(switchOut);
        if (!switchOut) {
            // Switching in starts with the input fade, which only audio moves on.
            CDynamicAudioStreams in = DSPTest::MakeStreams({std::vector<float>(8, 1.0f)});
            CProcessContext context;
            context.inputs = &in;
            context.outputs = &in;
            context.samplesCount = 8;
            bypass.Process(context);
        }
        ASSERT_EQ(bypass.GetState(), 1) << switchOut;
        CDynamicAudioStreams out = DSPTest::MakeStreams({std::vector<float>(8, 0.0f)});
        CProcessContext silent;
        silent.outputs = &out;
        silent.samplesCount = 8;
        // Silence goes straight from state 1 to 2, also on the way out, where audio would pass
        // through state 0 first.
        bypass.ProcessSilence(silent);
        EXPECT_EQ(bypass.GetState(), 2) << switchOut;
        EXPECT_EQ(bypass.IsBypassed(), switchOut);
    }
}

TEST_F(BypassManagerTest, InitializeAndResetFadeReturnToTheSteadyState) {
    Prepare(1000.0, 0, 10.0);
    manager.SetBypass(true);
    EXPECT_EQ(manager.GetState(), 1);
    // ResetFade jumps to the end of the running fade: the gain is 0 because the target is the
    // bypassed state.
    manager.ResetFade();
    EXPECT_EQ(manager.GetState(), 2);
    EXPECT_EQ(manager.GetGain(), 0.0f);
    manager.SetBypass(false);
    // Initialize likewise drops the fade back in that has just begun and settles on the active
    // side.
    manager.Initialize(filter, 1000.0, 64);
    EXPECT_EQ(manager.GetState(), 2);
    EXPECT_EQ(manager.GetGain(), 1.0f);
    EXPECT_FALSE(filter.bypassed);
}

TEST_F(BypassManagerTest, WithoutAFilterNothingIsProcessed) {
    CFilterBypassManager bypass;
    // The same streams serve as input and output, and their samples must be left as they are.
    CDynamicAudioStreams out = DSPTest::MakeStreams({{7, 7}});
    CProcessContext context;
    context.inputs = &out;
    context.outputs = &out;
    context.samplesCount = 2;
    bypass.Process(context);
    EXPECT_FALSE(bypass.ProcessSilence(context));
    EXPECT_EQ(DSPTest::Read(out.GetAt(0)), (std::vector<float>{7, 7}));
}

TEST_F(BypassManagerTest, ACopyKeepsTheStateWithScratchBuffersOfItsOwn) {
    Prepare(44100.0, 4, 20.0);
    manager.SetBypass(true);
    // The copy is taken in the middle of a fade, so it has to bring along the state and the step,
    // not just the target.
    CFilterBypassManager copy(manager);
    EXPECT_EQ(copy.GetState(), manager.GetState());
    EXPECT_EQ(copy.GetStep(), manager.GetStep());
    EXPECT_EQ(copy.GetLatency(), 4);
    EXPECT_TRUE(copy.IsBypassed());
}

} // namespace FilterBypassManagerTest
