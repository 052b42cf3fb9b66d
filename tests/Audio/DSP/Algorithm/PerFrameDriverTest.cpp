/*
 * Checks the driver that gathers one sample per channel into a frame, lets a filter work on it in
 * place and scatters the result to the output streams. Small recording filters stand on the other
 * side of that contract. When a block has parameter changes, the driver applies the start values,
 * sets up ramp elements, advances them after the frames and finally applies the end values;
 * without changes it may hand the whole block to a steady routine. The tests also pin down
 * strides, extra outputs, flushing of tiny values, refused blocks and the absence of allocations.
 */
#include "Wexel/Audio/DSP/Algorithm/PerFrameDriver.h"

#include "Wexel/Audio/DSP/FilterProperties.h"
#include "Wexel/Audio/DSP/FilterPropertiesVariations.h"
#include "Wexel/Audio/DSP/Streams/StreamFunctions.h"

#include "Audio/DSP/Support/AllocationCounter.h"
#include "Audio/DSP/Support/TestStreams.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace PerFrameDriverTest {

using namespace Wexel::Audio::DSP;
using DSPTest::CViewStream;
using DSPTest::MakeStreams;
using DSPTest::Raw;
using Wexel::Audio::DSP::Algorithm::CPerFrameDriverSetup;
using Wexel::Audio::DSP::Algorithm::PerFrameDriver;

using V = std::vector<float>;

namespace {

uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A frame filter over two parameters that ramp additively: the frame's channels are multiplied by
// parameter 0 and parameter 1 is added to them; a third channel is overwritten with 7. It records
// what the driver asked of it. width is the driver's frame size.
class CRampFilter {
public:
    // width must match the driver's larger channel count, since ProcessFrame touches that many
    // entries of the frame.
    explicit CRampFilter(int width) : m_width(width) {}

    void SetInputValues(const IConstFilterProperties &values) {
        // Only the gain is recorded, which is enough to tell start values from end values and to
        // see their order.
        applied.push_back(values.GetParamsValues().GetValue(0));
        ramp[0][0] = values.GetParamsValues().GetValue(0);
        ramp[0][1] = values.GetParamsValues().GetValue(1);
    }
    void ProcessFrame(double *frame) {
        // Read before the loop changes it, so the record shows what the driver left in the extra
        // channel.
        if (m_width > 2)
            seenExtra.push_back(frame[2]);
        for (int j = 0; j < m_width; ++j)
            frame[j] = frame[j] * ramp[0][0] + ramp[0][1];
        if (m_width > 2)
            frame[2] = 7.0;
        // The offset in force for this frame, taken before the driver advances the ramp.
        track.push_back(ramp[0][1]);
    }
    void SetupRamp(const Wexel::Containers::IConstValueVector<double> &increments, int element) {
        setups.push_back(element);
        // Element 0 holds the current values, so increments go to elements 1 and up. received
        // keeps a copy because advancing changes the higher elements of ramp.
        ramp[element][0] = received[element][0] = increments.GetValue(0);
        ramp[element][1] = received[element][1] = increments.GetValue(1);
    }
    void AdvanceRamp(int element) {
        advances.push_back(element);
        // Each element grows by the one above it, so the result depends on the order of the calls.
        // Element 3 is the last one with storage, which makes 2 the highest element that can be
        // advanced.
        ramp[element][0] += ramp[element + 1][0];
        ramp[element][1] += ramp[element + 1][1];
    }
    void UpdateDerivedValues() { ++derivedUpdates; }

    double ramp[4][2] = {};
    // The increments each element was set up with.
    double received[4][2] = {};
    std::vector<double> applied;
    std::vector<double> seenExtra;
    std::vector<double> track;
    std::vector<int> setups;
    std::vector<int> advances;
    int derivedUpdates = 0;

private:
    int m_width;
};

// Passes the frame through; its routines are private and reached as a friend's.
class CPassFilter {
public:
    int derivedUpdates = 0;
    int valueCalls = 0;

private:
    friend class PerFrameDriver<double>;
    friend class PerFrameDriver<float>;

    // Counts the calls: a block with a ramp gives two, one for the start values and one for the
    // end values.
    void SetInputValues(const IConstFilterProperties &) { ++valueCalls; }
    // A template, so that the same filter serves the driver in both double and single precision.
    template <class Sample> void ProcessFrame(Sample *) {}
    void SetupRamp(const Wexel::Containers::IConstValueVector<double> &, int) {}
    void AdvanceRamp(int) {}
    void UpdateDerivedValues() { ++derivedUpdates; }
};

// Has nothing to derive.
class CUnderivedFilter {
public:
    // UpdateDerivedValues is absent and the driver still accepts the filter, so that routine is
    // optional.
    void SetInputValues(const IConstFilterProperties &) {}
    void ProcessFrame(double *frame) { frame[0] += 1.0; }
    void SetupRamp(const Wexel::Containers::IConstValueVector<double> &, int) {}
    void AdvanceRamp(int) { ++advances; }
    int advances = 0;
};

// Changes over parameters (gain, offset) from start to end over n samples, with one linear
// variation vector when anything changed.
class CChanges {
public:
    CChanges(double gain0, double offset0, double gain1, double offset1, int n) {
        // Two parameter values and none of the other value kinds, with room for one variation
        // vector.
        const int counts[kValueKindsCount] = {2, 0, 0, 0, 0};
        m_changes.SetCounts(counts, 1);
        Write(m_changes.GetStart(), gain0, offset0, false);
        Write(m_changes.GetEnd(), gain1, offset1, true);
        // Must come after both sets are written, as the increments come from their difference: an
        // offset going from 0 to 0.3 over 3 samples gives 0.1 per sample.
        m_changes.ComputeVariations(n);
    }
    const IConstFilterPropertiesVariations &Get() const { return m_changes; }

private:
    static void Write(CFilterProperties &set, double gain, double offset, bool flagged) {
        set.GetParamsValues().SetValue(0, gain);
        set.GetParamsValues().SetValue(1, offset);
        for (int i = 0; i < 2; ++i) {
            // Only the end set is flagged, and there both parameters are, even one whose value
            // stays the same.
            if (flagged)
                set.GetDirtyStates(kParamValues).GetAt(i).SetDirty();
            else
                set.GetDirtyStates(kParamValues).GetAt(i).ClearDirty();
        }
    }

    CFilterPropertiesVariations m_changes;
};

// The context keeps plain pointers, so the streams and changes passed in must outlive the Process
// call. Leaving changes null makes a block without a ramp.
CProcessContext Context(const CConstStreams *inputs, CStreams *outputs, int32_t n,
                        const IConstFilterPropertiesVariations *changes = nullptr) {
    CProcessContext context;
    context.inputs = inputs;
    context.outputs = outputs;
    context.samplesCount = n;
    context.changes = changes;
    return context;
}

} // namespace

TEST(PerFrameDriverTest, DoubleFramesAreWrittenWithTinyValuesAndNegativeZeroAsPositiveZero) {
    PerFrameDriver<double> driver({1, 1, 0});
    CUnderivedFilter filter;
    // The filter adds 1, so the inputs are chosen to land on the interesting outputs.
    auto inputs = MakeStreams({{-1.0f, 1e-40f - 1.0f, 0.5f, -2.0f}});
    // The outputs start at 9, so a sample the driver failed to write would show up.
    auto outputs = MakeStreams({V(4, 9.0f)});
    driver.Process(filter, Context(&inputs, &outputs, 4));
    const V out = Raw(outputs[0]);
    EXPECT_EQ(0u, Bits(out[0]));
    EXPECT_EQ(0u, Bits(out[1]));
    EXPECT_EQ(1.5f, out[2]);
    EXPECT_EQ(-1.0f, out[3]);
}

TEST(PerFrameDriverTest, DenormalInputsPassedThroughComeOutAsZero) {
    struct Identity {
        void SetInputValues(const IConstFilterProperties &) {}
        void ProcessFrame(double *) {}
        void SetupRamp(const Wexel::Containers::IConstValueVector<double> &, int) {}
        void AdvanceRamp(int) {}
    } filter;
    PerFrameDriver<double> driver({1, 1, 0});
    auto inputs = MakeStreams({{1e-40f, -0.0f, -1e-39f, 1e-30f}});
    auto outputs = MakeStreams({V(4, 9.0f)});
    driver.Process(filter, Context(&inputs, &outputs, 4));
    const V out = Raw(outputs[0]);
    // 1e-40 is an ordinary number in the double frame and becomes denormal only as a float, so the
    // flush has to go by the float range. Bits are compared because -0.0 would pass an equality
    // test against zero.
    EXPECT_EQ(0u, Bits(out[0]));
    EXPECT_EQ(0u, Bits(out[1]));
    EXPECT_EQ(0u, Bits(out[2]));
    // Small but still a normal float, so it must come through unchanged.
    EXPECT_EQ(1e-30f, out[3]);
}

TEST(PerFrameDriverTest, SinglePrecisionFramesAreStoredAsTheRoutineLeftThem) {
    CPassFilter filter;
    PerFrameDriver<float> driver({1, 1, 0});
    auto inputs = MakeStreams({{1e-40f, -0.0f}});
    auto outputs = MakeStreams({V(2, 9.0f)});
    driver.Process(filter, Context(&inputs, &outputs, 2));
    const V out = Raw(outputs[0]);
    // With float frames there is no flush: the denormal and the negative zero both keep their
    // bits.
    EXPECT_EQ(Bits(1e-40f), Bits(out[0]));
    EXPECT_EQ(Bits(-0.0f), Bits(out[1]));
}

TEST(PerFrameDriverTest, ChannelsBeyondTheInputsStartEveryFrameAtZero) {
    PerFrameDriver<double> driver({2, 3, 0});
    CRampFilter filter(3);
    filter.ramp[0][0] = 2.0;
    auto inputs = MakeStreams({{1.0f, 2.0f, 3.0f}, {-1.0f, -2.0f, -3.0f}});
    auto outputs = MakeStreams({V(3), V(3), V(3)});
    driver.Process(filter, Context(&inputs, &outputs, 3));
    // The filter leaves 7 in the third channel after each frame, so zeros in all three records
    // mean that the driver clears it anew every time.
    EXPECT_EQ(std::vector<double>(3, 0.0), filter.seenExtra);
    EXPECT_EQ(V({2.0f, 4.0f, 6.0f}), Raw(outputs[0]));
    EXPECT_EQ(V({-2.0f, -4.0f, -6.0f}), Raw(outputs[1]));
    EXPECT_EQ(V(3, 7.0f), Raw(outputs[2]));
}

TEST(PerFrameDriverTest, StridedStreamsAreReadAndWrittenThroughTheirStrides) {
    PerFrameDriver<double> driver({2, 2, 0});
    CRampFilter filter(2);
    filter.ramp[0][0] = 1.0;
    float interleaved[] = {1.0f, 10.0f, 2.0f, 20.0f, 3.0f, 30.0f};
    float out[9] = {};
    CViewStream left(interleaved, 3, 2), right(interleaved + 1, 3, 2);
    // The outputs take slots 0 and 2 of each group of three; slot 1 belongs to no stream and has
    // to stay 0.
    CViewStream outLeft(out, 3, 3), outRight(out + 2, 3, 3);
    struct CPair : public CStreams {
        CPair(IAudioStream &a, IAudioStream &b) : streams{&a, &b} {}
        int GetCount() const override { return 2; }
        const IAudioStream &GetAt(int i) const override { return *streams[i]; }
        IAudioStream &GetAt(int i) override { return *streams[i]; }
        IAudioStream *streams[2];
    } inputs(left, right), outputs(outLeft, outRight);
    driver.Process(filter, Context(&inputs, &outputs, 3));
    EXPECT_EQ(V({1.0f, 0.0f, 10.0f, 2.0f, 0.0f, 20.0f, 3.0f, 0.0f, 30.0f}), V(out, out + 9));
}

TEST(PerFrameDriverTest, MissingOrTooFewStreamsLeaveEveryOutputUntouchedButTakeTheEndValues) {
    PerFrameDriver<double> driver({2, 2, 0});
    auto two = MakeStreams({{1.0f}, {1.0f}});
    auto one = MakeStreams({{1.0f}});
    struct Case {
        const CConstStreams *inputs;
        bool outputsShort;
    };
    // No input list at all, one input where two are needed, and one output where two are needed.
    const Case cases[] = {{nullptr, false}, {&one, false}, {&two, true}};
    for (const Case &c : cases) {
        CRampFilter filter(2);
        CChanges changes(1.0, 0.0, 3.0, 0.5, 1);
        auto outputs = MakeStreams(c.outputsShort ? std::vector<V>{{5.0f}} : std::vector<V>{{5.0f}, {5.0f}});
        driver.Process(filter, Context(c.inputs, &outputs, 1, &changes.Get()));
        for (int j = 0; j < outputs.GetCount(); ++j) {
            EXPECT_EQ(V({5.0f}), Raw(outputs[j]));
            // A refused block must not mark the outputs as silent either, since their old samples
            // are still there.
            EXPECT_FALSE(outputs[j].IsSilent());
        }
        EXPECT_TRUE(filter.track.empty());
        // The start values are skipped and only the end values are applied, so the filter is up to
        // date for the next block although no frame ran.
        EXPECT_EQ(std::vector<double>({3.0}), filter.applied);
        EXPECT_EQ(0.5, filter.ramp[0][1]);
    }
}

TEST(PerFrameDriverTest, EmptyBlockWithChangesAppliesStartThenEndAndWritesNothing) {
    PerFrameDriver<double> driver({2, 2, 0});
    CRampFilter filter(2);
    CChanges changes(1.0, 0.0, 3.0, 0.0, 0);
    auto inputs = MakeStreams({{1.0f}, {1.0f}});
    auto outputs = MakeStreams({{5.0f}, {5.0f}});
    driver.Process(filter, Context(&inputs, &outputs, 0, &changes.Get()));
    // Unlike a refused block, a valid block of zero samples still goes through both sets of
    // values.
    EXPECT_EQ(std::vector<double>({1.0, 3.0}), filter.applied);
    EXPECT_TRUE(filter.track.empty());
    EXPECT_EQ(V({5.0f}), Raw(outputs[0]));
}

TEST(PerFrameDriverTest, RampMovesEachParameterByItsIncrementAndEndsOnTheExactValues) {
    PerFrameDriver<double> driver({1, 1, 0});
    CRampFilter filter(1);
    // The gain stays (increment 0); the offset goes from 0 to 0.3 over 3 samples.
    CChanges changes(2.0, 0.0, 2.0, 0.3, 3);
    auto inputs = MakeStreams({{1.0f, 1.0f, 1.0f}});
    auto outputs = MakeStreams({V(3)});
    driver.Process(filter, Context(&inputs, &outputs, 3, &changes.Get()));
    EXPECT_EQ(std::vector<int>({1}), filter.setups);
    // One advance follows each frame, the last one included; the end values then replace what it
    // produced.
    EXPECT_EQ(std::vector<int>({0, 0, 0}), filter.advances);
    ASSERT_EQ(3u, filter.track.size());
    // The first frame uses the start value itself, and the end value 0.3 is not reached inside the
    // block.
    EXPECT_DOUBLE_EQ(0.0, filter.track[0]);
    EXPECT_DOUBLE_EQ(0.1, filter.track[1]);
    EXPECT_DOUBLE_EQ(0.2, filter.track[2]);
    EXPECT_EQ(V({2.0f, 2.1f, 2.2f}), Raw(outputs[0]));
    EXPECT_EQ(2.0, filter.ramp[0][0]);
    // Compared exactly: repeated addition may be off by rounding, and applying the end values
    // removes that error.
    EXPECT_EQ(0.3, filter.ramp[0][1]);
    EXPECT_EQ(3, filter.derivedUpdates);
}

TEST(PerFrameDriverTest, DerivedValuesFollowTheRampAtTheUpdatePeriodOnly) {
    struct Case {
        int updateShift;
        bool ramp;
        int expected;
    };
    // 16 frames: every frame, every 4th, none without a ramp; only the low 5 bits of the shift count.
    const Case cases[] = {{0, true, 16}, {2, true, 4}, {34, true, 4}, {0, false, 0}};
    for (const Case &c : cases) {
        PerFrameDriver<double> driver({1, 1, c.updateShift});
        CPassFilter filter;
        CChanges changes(1.0, 0.0, 2.0, 0.0, 16);
        auto inputs = MakeStreams({V(16, 1.0f)});
        auto outputs = MakeStreams({V(16)});
        driver.Process(filter, Context(&inputs, &outputs, 16, c.ramp ? &changes.Get() : nullptr));
        EXPECT_EQ(c.expected, filter.derivedUpdates) << c.updateShift;
        EXPECT_EQ(c.ramp ? 2 : 0, filter.valueCalls);
    }
}

// The vectors are the coefficients of the powers of the sample offset (start + a s + b s^2 + c s^3);
// the filter's ramp elements receive the polynomial's backward differences at 0 and, advanced from
// the top down, land on the polynomial at every frame.
TEST(PerFrameDriverTest, HigherRampOrdersFollowThePolynomialByFiniteDifferencesAdvancedFromTheTopDown) {
    struct Case {
        std::vector<double> coefficients;
        std::vector<double> differences;
        std::vector<int> advances;
        std::vector<double> track;
    };
    // First case: p(s) = s + 2s^2, with p(-1) = 1 and p(-2) = 6. The differences are 0 - 1 = -1
    // and 0 - 2 * 1 + 6 = 4. Advancing element 1 and then 0 gives -1 + 4 = 3 and 0 + 3 = 3, then 7
    // and 10, then 11 and 21. Going from the bottom up would put -1 in the second frame.
    const Case cases[] = {
        {{1.0, 2.0}, {-1.0, 4.0}, {1, 0, 1, 0, 1, 0, 1, 0}, {0.0, 3.0, 10.0, 21.0}},
        {{1.0, 2.0, 1.0}, {0.0, -2.0, 6.0}, {2, 1, 0, 2, 1, 0, 2, 1, 0, 2, 1, 0}, {0.0, 4.0, 18.0, 48.0}},
    };
    for (const Case &c : cases) {
        const int orders = static_cast<int>(c.coefficients.size());
        SCOPED_TRACE(orders);
        PerFrameDriver<double> driver({1, 1, 0});
        CRampFilter filter(1);
        CFilterPropertiesVariations changes;
        const int counts[kValueKindsCount] = {2, 0, 0, 0, 0};
        changes.SetCounts(counts, orders);
        changes.SetVariationsCount(orders);
        // Start and end are equal, so the movement seen in the track comes from the variation
        // vectors alone.
        for (CFilterProperties *set : {&changes.GetStart(), &changes.GetEnd()}) {
            set->GetParamsValues().SetValue(0, 1.0);
            set->GetParamsValues().SetValue(1, 0.0);
        }
        for (int k = 0; k < orders; ++k) {
            // The gain has zero coefficients, so its differences must be zero at every order; this
            // shows the parameters are converted separately.
            changes.GetVariationList(kParamValues)[k].SetValue(0, 0.0);
            changes.GetVariationList(kParamValues)[k].SetValue(1, c.coefficients[k]);
        }
        auto inputs = MakeStreams({V(4, 0.0f)});
        auto outputs = MakeStreams({V(4)});
        driver.Process(filter, Context(&inputs, &outputs, 4, &changes));
        std::vector<int> setups;
        for (int k = 1; k <= orders; ++k) {
            setups.push_back(k);
            EXPECT_EQ(c.differences[k - 1], filter.received[k][1]) << "order " << k;
            EXPECT_EQ(0.0, filter.received[k][0]) << "order " << k;
        }
        EXPECT_EQ(setups, filter.setups);
        EXPECT_EQ(c.advances, filter.advances);
        EXPECT_EQ(c.track, filter.track);
    }
}

TEST(PerFrameDriverTest, ResizeAndCopyKeepTheCounts) {
    PerFrameDriver<double> driver({1, 1, 0});
    driver.Resize(2, 4);
    // Copied after the resize, so the copy must be able to process with 2 inputs and 4 outputs and
    // not with the counts first constructed.
    PerFrameDriver<double> copy(driver);
    EXPECT_EQ(2, copy.GetInputsCount());
    EXPECT_EQ(4, copy.GetOutputsCount());
    CRampFilter filter(4);
    filter.ramp[0][0] = 1.0;
    auto inputs = MakeStreams({{1.0f}, {2.0f}});
    auto outputs = MakeStreams({{0.0f}, {0.0f}, {0.0f}, {0.0f}});
    copy.Process(filter, Context(&inputs, &outputs, 1));
    EXPECT_EQ(V({2.0f}), Raw(outputs[1]));
    EXPECT_EQ(V({7.0f}), Raw(outputs[2]));
}

TEST(PerFrameDriverTest, ProcessAllocatesNothing) {
    PerFrameDriver<double> driver({2, 2, 0});
    // This filter only counts, whereas the recording filter would grow its vectors and disturb the
    // allocation count.
    CPassFilter filter;
    CChanges changes(1.0, 0.0, 2.0, 1.0, 64);
    auto inputs = MakeStreams({V(64, 0.5f), V(64, 0.25f)});
    auto outputs = MakeStreams({V(64), V(64)});
    // Opened after the streams and changes are built, so only the two Process calls are counted,
    // one with a ramp and one without.
    DSPTest::CAllocationScope scope;
    driver.Process(filter, Context(&inputs, &outputs, 64, &changes.Get()));
    driver.Process(filter, Context(&inputs, &outputs, 64));
    EXPECT_EQ(0u, scope.GetCount());
}

// A ramp filter with a steady-block routine that adds 100 instead of running the frame routine, or
// declines the block.
class CSteadyFilter : public CRampFilter {
public:
    explicit CSteadyFilter(bool accept) : CRampFilter(1), m_accept(accept) {}

    // Returning true means the block is done. On false nothing has been written yet, and the
    // driver falls back to ProcessFrame.
    bool ProcessSteadyBlock(const Wexel::Audio::DSP::Algorithm::CFrameBlock &block) {
        ++steadyCalls;
        if (!m_accept)
            return false;
        double frame[1];
        // The template arguments fix one input and one output at compile time, in line with the
        // frame of one element.
        Wexel::Audio::DSP::Algorithm::RunFrameBlock<double, 1, 1>(block, frame, [](double *f) { f[0] += 100.0; });
        return true;
    }

    int steadyCalls = 0;

private:
    bool m_accept;
};

TEST(PerFrameDriverTest, BlocksWithoutARampGoToTheSteadyBlockRoutineUnlessItDeclines) {
    struct Case {
        bool accept;
        bool ramp;
        float expected;
        int steadyCalls;
    };
    // The frame routine gives 2x + 1 with the start values.
    const Case cases[] = {{true, false, 102.0f, 1}, {true, true, 5.0f, 0}, {false, false, 5.0f, 1}};
    for (const Case &c : cases) {
        PerFrameDriver<double> driver({1, 1, 0});
        CSteadyFilter filter(c.accept);
        filter.ramp[0][0] = 2.0;
        filter.ramp[0][1] = 1.0;
        // The start values equal those set by hand above, and with a single sample the ramp never
        // shows in the output, so both frame routine cases give 5.
        CChanges changes(2.0, 1.0, 3.0, 1.0, 1);
        auto inputs = MakeStreams({{2.0f}});
        auto outputs = MakeStreams({V(1)});
        driver.Process(filter, Context(&inputs, &outputs, 1, c.ramp ? &changes.Get() : nullptr));
        EXPECT_EQ(V({c.expected}), Raw(outputs[0])) << c.accept << c.ramp;
        EXPECT_EQ(c.steadyCalls, filter.steadyCalls) << c.accept << c.ramp;
    }
}

TEST(PerFrameDriverTest, RunFrameBlockZeroesTheExtraOutputsAndFlushesWhatItWrites) {
    auto inputs = MakeStreams({{1.0f, 2.0f, 3.0f}});
    auto outputs = MakeStreams({V(3, 9.0f), V(3, 9.0f)});
    std::vector<Wexel::Audio::DSP::Algorithm::CFrameChannel<const float>> inputChannels = {
        {inputs[0].GetConstSamples(), inputs[0].GetStride()}};
    std::vector<Wexel::Audio::DSP::Algorithm::CFrameChannel<float>> outputChannels = {
        {outputs[0].GetSamples(), outputs[0].GetStride()}, {outputs[1].GetSamples(), outputs[1].GetStride()}};
    // One input, two outputs and three samples per channel.
    const Wexel::Audio::DSP::Algorithm::CFrameBlock block{inputChannels.data(), outputChannels.data(), 1, 2, 3};
    std::vector<double> seen;
    int after = 0;
    double frame[2];
    // -1 for both counts takes them from the block at run time instead of fixing them at compile
    // time.
    Wexel::Audio::DSP::Algorithm::RunFrameBlock<double, -1, -1>(
        block, frame,
        [&seen](double *f) {
            seen.push_back(f[1]);
            // Representable as a double but far below the float range, so it has to be stored as
            // zero. It also leaves a nonzero value in the extra channel, which must be gone when
            // the next frame starts.
            f[1] = f[0] * 1e-300;
            f[0] = -f[0];
        },
        [&after](int f) { after += f; });
    EXPECT_EQ(std::vector<double>(3, 0.0), seen);
    EXPECT_EQ(V({-1.0f, -2.0f, -3.0f}), Raw(outputs[0]));
    for (float value : Raw(outputs[1]))
        EXPECT_EQ(0u, Bits(value));
    // The second callback receives the frame index, and indices 0, 1 and 2 add up to 3.
    EXPECT_EQ(0 + 1 + 2, after);
}

} // namespace PerFrameDriverTest
