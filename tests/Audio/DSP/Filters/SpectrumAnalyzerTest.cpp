/*
 * Checks an analyser that turns its input channels into an instant and a maximum spectrum curve
 * for each channel and has no audio outputs. The rig initialises an analyser and feeds signals in
 * blocks of 512; Refresh then brings the curves up to date, and Curve reads the level in dB at a
 * frequency. The references are a directly summed windowed transform, closed formulas for release
 * and peak fall, or a second analyser that must give identical curves. Other tests look at window
 * sizes, frame positions, missing or silent inputs, a disconnected reader, cloning and
 * allocations.
 */
#include "Wexel/Audio/DSP/Filters/SpectrumAnalyzer.h"

#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/DataModel/Objects/CurveInfo.h"

#include "Audio/DSP/Support/AllocationCounter.h"
#include "Audio/DSP/Support/BlockDriver.h"
#include "Audio/DSP/Support/TestStreams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace SpectrumAnalyzerTest {

using Wexel::Audio::DSP::CFilterSetup;
using Wexel::Audio::DSP::Filters::CSpectrumAnalyzer;

namespace {

const double Pi = 3.14159265358979323846;

// The default start offset of 0 fixes where the frames begin, so two analysers fed alike can be
// compared exactly. An offset of -1 asks for a random one from 0 up to but not including 1.
CSpectrumAnalyzer::Settings Channels(int count, bool linked, double startOffset = 0.0) {
    CSpectrumAnalyzer::Settings settings;
    settings.channelsCount = count;
    settings.linkChannels = linked;
    settings.startOffset = startOffset;
    return settings;
}

// Runs an analyser block by block the way the plug-in layer does, and reads its curves.
class CAnalyzerRig {
public:
    // Keeps a reference, so the analyser must outlive the rig. The inputs argument sets the number
    // of channels at initialisation; -1 leaves an analyser at the count from its settings.
    explicit CAnalyzerRig(CSpectrumAnalyzer &analyzer, double sampleRate = 44100, int inputs = -1)
        : m_analyzer(analyzer), m_driver(analyzer), m_sampleRate(sampleRate) {
        CFilterSetup setup;
        setup.resetInputValues = true;
        setup.maxBlockSize = 512;
        setup.inputChannels = inputs;
        m_driver.Initialize(sampleRate, setup);
    }

    void SetParam(int index, double value) { m_driver.SetParam(index, value); }

    // Feeds every channel's signal in blocks of 512.
    void Feed(const std::vector<std::vector<float>> &channels) {
        // The first channel sets the length for all. A remainder goes out as a shorter last block:
        // 1500 samples become 512, 512 and 476.
        const int total = static_cast<int>(channels[0].size());
        for (int start = 0; start < total; start += 512) {
            const int n = std::min(512, total - start);
            std::vector<std::vector<float>> block;
            for (const auto &channel : channels)
                block.emplace_back(channel.begin() + start, channel.begin() + start + n);
            auto inputs = DSPTest::MakeStreams(block);
            m_driver.RunBlock(&inputs, m_outputs, n);
        }
    }

    // Curve reads what the last call of this left behind, so it belongs between feeding and
    // reading.
    void Refresh() {
        m_analyzer.UpdateOutputParams();
        m_analyzer.UpdateOutputData();
    }

    // With separate channels, channel c has its instant curve at index 2 * c and its maximum at 2
    // * c + 1.
    double Curve(int index, double frequency) const {
        return m_analyzer.GetOutputCurves().GetValue(index).Compute(frequency);
    }

    DSPTest::CBlockDriver &GetDriver() { return m_driver; }
    Wexel::Audio::DSP::CDynamicAudioStreams &GetOutputs() { return m_outputs; }

private:
    CSpectrumAnalyzer &m_analyzer;
    DSPTest::CBlockDriver m_driver;
    // Stays empty, since the analyser has no outputs, but the driver and the process context still
    // take an output list.
    Wexel::Audio::DSP::CDynamicAudioStreams m_outputs;
    double m_sampleRate;
};

// The phase starts at 0 in every call, so feeding two results one after the other joins them
// without continuing the phase unless the count holds whole periods.
std::vector<float> Sine(double frequency, double sampleRate, int count, double amplitude = 1.0) {
    std::vector<float> samples(count);
    for (int i = 0; i < count; ++i)
        samples[i] = static_cast<float>(amplitude * std::sin(2 * Pi * frequency * i / sampleRate));
    return samples;
}

// Level in dB of bin k of the first N samples through a Hann window, with the analyser's 4 / N^2
// normalisation, summed term by term.
double WindowedLevel(const std::vector<float> &samples, int N, int k) {
    std::complex<double> sum;
    for (int j = 0; j < N; ++j)
        sum += samples[j] * (0.5 - 0.5 * std::cos(2 * Pi * j / (N - 1))) * std::polar(1.0, -2 * Pi * k * j / N);
    return 10 * std::log10(std::norm(sum) * 4.0 / (static_cast<double>(N) * N));
}

// Streams the test keeps, seen as the block's inputs.
class CStreamList : public Wexel::Containers::IVector<Wexel::Audio::DSP::IAudioStream> {
public:
    explicit CStreamList(std::vector<Wexel::Audio::DSP::IAudioStream *> streams) : m_streams(std::move(streams)) {}
    int GetCount() const override { return static_cast<int>(m_streams.size()); }
    const Wexel::Audio::DSP::IAudioStream &GetAt(int index) const override { return *m_streams[index]; }
    Wexel::Audio::DSP::IAudioStream &GetAt(int index) override { return *m_streams[index]; }

private:
    std::vector<Wexel::Audio::DSP::IAudioStream *> m_streams;
};

} // namespace

TEST(SpectrumAnalyzer, DescribesItsParametersCurvesAndProduct) {
    CSpectrumAnalyzer analyzer(Channels(2, false));
    const auto &params = analyzer.GetInputParamInfos();
    ASSERT_EQ(7, params.GetCount());
    struct Expected {
        const char *name;
        int type;
        double min, max, defaultValue;
        const char *unit;
    } expected[] = {{"Precision", 1, 1, 10, 7, ""},      {"Speed", 2, 0, 200, 100, "%"},
                    {"Attack", 2, 0, 5000, 0, "ms"},     {"Release", 2, 0, 5000, 300, "ms"},
                    {"Peak Reset", 2, 0, 60, 0, "dB/s"}, {"Abs Threshold", 2, -120, 0, -120, "dB"},
                    {"Rel Threshold", 2, 0, 100, 0, "%"}};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_STREQ(expected[i].name, params.GetAt(i).GetName());
        EXPECT_EQ(expected[i].type, params.GetAt(i).GetType());
        EXPECT_EQ(expected[i].min, params.GetAt(i).GetMin());
        EXPECT_EQ(expected[i].max, params.GetAt(i).GetMax());
        EXPECT_EQ(expected[i].defaultValue, params.GetAt(i).GetDefault());
        EXPECT_STREQ(expected[i].unit, params.GetAt(i).GetUnit());
    }

    const auto &curves = analyzer.GetOutputCurveInfos();
    ASSERT_EQ(4, curves.GetCount());
    // Each channel contributes two neighbouring curves. The number in brackets appears with two
    // channels and is left out for one, as the mono analyser below shows.
    const char *names[] = {"Instant Spectrum(1)", "Max Spectrum(1)", "Instant Spectrum(2)", "Max Spectrum(2)"};
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(names[i], curves.GetAt(i).GetName());
    EXPECT_EQ(20.0, curves.GetAt(0).GetXAxis().GetMin());
    EXPECT_EQ(22000.0, curves.GetAt(0).GetXAxis().GetMax());
    EXPECT_EQ(10.0, curves.GetAt(1).GetXAxis().GetMin());
    EXPECT_EQ(-120.0, curves.GetAt(1).GetYAxis().GetMin());
    EXPECT_EQ(0.0, curves.GetAt(1).GetYAxis().GetMax());
    EXPECT_STREQ("dB", curves.GetAt(1).GetYAxis().GetUnit());
    EXPECT_EQ(4, analyzer.GetOutputCurves().GetCount());
    EXPECT_EQ(4, analyzer.GetOutputCurvesDirtyStates().GetCount());

    CSpectrumAnalyzer mono(Channels(1, true));
    ASSERT_EQ(2, mono.GetOutputCurveInfos().GetCount());
    EXPECT_STREQ("Instant Spectrum", mono.GetOutputCurveInfos().GetAt(0).GetName());
    EXPECT_STREQ("Max Spectrum", mono.GetOutputCurveInfos().GetAt(1).GetName());
    // Without channels there are no curves, and building such an analyser still has to work.
    EXPECT_EQ(0, CSpectrumAnalyzer(Channels(0, true)).GetOutputCurveInfos().GetCount());

    EXPECT_STREQ("Vorlin Audio", analyzer.GetProductInfo().GetVendor());
    EXPECT_STREQ("Spectrum Analyzer", analyzer.GetProductInfo().GetProductName());
    EXPECT_STREQ("1.0", analyzer.GetProductInfo().GetVersion());
    EXPECT_EQ(13, analyzer.GetProductInfo().GetCategory());
    EXPECT_EQ(2, analyzer.GetProcessInfo()->GetInputs().GetCount());
    EXPECT_EQ(0, analyzer.GetProcessInfo()->GetOutputs().GetCount());
}

// At 44.1 and 48 kHz the expected window is 2 to the power precision + 4, so precision 7 gives
// 2048. Higher rates scale it up, to 4096 at 96 kHz and four times at 192 kHz; at 22.05 kHz
// precision 1 gives 16 instead of 32. The number of frames is at least 1 in every row, even at
// speed 0.
TEST(SpectrumAnalyzer, WindowAndOverlapFollowPrecisionSpeedAndRate) {
    struct Case {
        int precision;
        double speed, sampleRate;
        int windowLength, overlap;
    } cases[] = {{7, 100, 44100, 2048, 1}, {7, 100, 48000, 2048, 1},   {7, 100, 96000, 4096, 1},
                 {1, 100, 22050, 16, 1},   {10, 200, 44100, 16384, 7}, {10, 100, 192000, 65536, 4},
                 {10, 0, 44100, 16384, 1}, {3, 200, 44100, 128, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.precision << " " << c.speed << " " << c.sampleRate);
        CSpectrumAnalyzer analyzer(Channels(1, true));
        CAnalyzerRig rig(analyzer, c.sampleRate);
        rig.SetParam(CSpectrumAnalyzer::kPrecision, c.precision);
        rig.SetParam(CSpectrumAnalyzer::kSpeed, c.speed);
        // No block is run here, so the parameters have to be applied before the sizes are read.
        rig.GetDriver().ApplyNow();
        EXPECT_EQ(c.windowLength, analyzer.GetAnalysis(0).GetWindowLength());
        EXPECT_EQ(c.overlap, analyzer.GetAnalysis(0).GetFramesCount());
    }
}

TEST(SpectrumAnalyzer, BinCentredSineReadsItsLevelAtItsFrequency) {
    const double rate = 44100;
    const int N = 2048, k = 93;
    // A whole number of periods, 93, fits into each window, which puts the sine at about 2002.6 Hz
    // in the middle of a bin. Every frame then sees the same level wherever it starts.
    const double frequency = k * rate / N;
    for (bool linked : {false, true}) {
        SCOPED_TRACE(linked);
        CSpectrumAnalyzer analyzer(Channels(2, linked));
        CAnalyzerRig rig(analyzer, rate);
        // The first refresh and the clearing below use up the flags left by initialisation, so the
        // flags checked later come from the signal.
        rig.Refresh();
        for (int i = 0; i < 4; ++i)
            analyzer.GetOutputCurvesDirtyStates().GetAt(i).ClearDirty();
        // The second channel at half amplitude: -6 dB below the first, or the mean at -3.5 dB.
        rig.Feed({Sine(frequency, rate, 3 * N), Sine(frequency, rate, 3 * N, 0.5)});
        rig.Refresh();
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(analyzer.GetOutputCurvesDirtyStates().GetAt(i).IsDirty()) << i;
        const double full = WindowedLevel(Sine(frequency, rate, N), N, k);
        EXPECT_NEAR(-6.02, full, 0.01);
        if (linked) {
            // Linked channels share one spectrum. Amplitudes 1 and 0.5 average to 0.75, about 2.5
            // dB below the first channel alone, and all the curves must show it.
            const double mean = full + 20 * std::log10(0.75);
            for (int curve = 0; curve < 4; ++curve)
                EXPECT_NEAR(mean, rig.Curve(curve, frequency), 1e-3) << curve;
        } else {
            EXPECT_NEAR(full, rig.Curve(0, frequency), 1e-3);
            EXPECT_NEAR(full, rig.Curve(1, frequency), 1e-3);
            EXPECT_NEAR(full - 6.0206, rig.Curve(2, frequency), 1e-3);
            EXPECT_NEAR(full - 6.0206, rig.Curve(3, frequency), 1e-3);
        }
        // The curve peaks at the sine: a tenth of a bin either side reads lower.
        EXPECT_LT(rig.Curve(0, frequency - 0.1 * rate / N), rig.Curve(0, frequency));
        EXPECT_LT(rig.Curve(0, frequency + 0.1 * rate / N), rig.Curve(0, frequency));
        // Nothing was fed at three times the frequency, so neither leakage nor distortion may show
        // up there.
        EXPECT_LT(rig.Curve(0, 3 * frequency), -100.0);
    }
}

TEST(SpectrumAnalyzer, ReleaseFallsTwentyDecibelsPerReleaseTime) {
    const double rate = 44100;
    const int N = 2048, k = 50;
    const double frequency = k * rate / N;
    CSpectrumAnalyzer analyzer(Channels(1, true));
    CAnalyzerRig rig(analyzer, rate);
    // 250 ms at 44100 Hz are 11025 samples. A window of 2048 is shorter, so a frame after the sine
    // ends shows a partial fall.
    const double releaseMs = 250;
    rig.SetParam(CSpectrumAnalyzer::kRelease, releaseMs);
    rig.SetParam(CSpectrumAnalyzer::kPeakReset, 6);
    rig.GetDriver().ApplyNow();
    const double releaseSamples = releaseMs * 0.001 * rate;
    // The coefficient acts on power once per window. 20 dB per release time is a factor of 100,
    // hence 10 to the power -2 * 2048 / 11025, about 0.425.
    EXPECT_FLOAT_EQ(static_cast<float>(std::pow(10.0, -2.0 * N / releaseSamples)),
                    analyzer.GetAnalysis(0).GetReleaseCoef());
    // Ten release times against 200 dB of fall at 6 dB/s, plus two windows.
    EXPECT_EQ(std::max(static_cast<int>(200 * releaseSamples * 0.05), static_cast<int>(200 / (6 / rate))) + 2 * N,
              analyzer.GetTailLength());

    rig.Feed({Sine(frequency, rate, 2 * N)});
    rig.Refresh();
    const double peak = rig.Curve(0, frequency);
    // Exactly one window of zeros, so the new frame holds no sine and the curve shows the release
    // alone, about 3.7 dB lower. The maximum falls by about 0.28 dB over the same samples.
    rig.Feed({std::vector<float>(N, 0.0f)});
    rig.Refresh();
    EXPECT_NEAR(peak - 20.0 * N / releaseSamples, rig.Curve(0, frequency), 1e-3);
    // The maximum holds and falls 6 dB per second, counted over the samples since the last update.
    EXPECT_NEAR(peak - 6.0 * N / rate, rig.Curve(1, frequency), 1e-3);
}

TEST(SpectrumAnalyzer, CurvesStayFiniteAtEverySampleRate) {
    // The fixed seed repeats the same noise in each run, while the start offset of -1 used below
    // varies the frame positions.
    std::mt19937 generator(3);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    for (double rate : {22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0})
        for (int precision : {1, 5, 10}) {
            SCOPED_TRACE(testing::Message() << rate << " Hz, precision " << precision);
            CSpectrumAnalyzer analyzer(Channels(2, false, -1));
            CAnalyzerRig rig(analyzer, rate);
            rig.SetParam(CSpectrumAnalyzer::kPrecision, precision);
            rig.SetParam(CSpectrumAnalyzer::kSpeed, 200);
            rig.SetParam(CSpectrumAnalyzer::kRelThreshold, 30);
            rig.SetParam(CSpectrumAnalyzer::kPeakReset, 60);
            std::vector<float> left(3 * static_cast<size_t>(analyzer.GetAnalysis(0).GetWindowLength()));
            // The right channel stays silent, so the curves are also checked with no energy in any
            // bin, where a plain logarithm would give minus infinity.
            std::vector<float> right(left.size(), 0.0f);
            for (float &sample : left)
                sample = noise(generator);
            rig.Feed({left, right});
            rig.Refresh();
            for (int curve = 0; curve < 4; ++curve)
                for (double f = 0; f <= 24000; f += 97.3) {
                    const double level = rig.Curve(curve, f);
                    ASSERT_TRUE(std::isfinite(level)) << curve << " at " << f;
                    ASSERT_LE(level, 10.0);
                    ASSERT_GE(level, -200.0);
                }
        }
}

TEST(SpectrumAnalyzer, ProcessingAllocatesNothing) {
    CSpectrumAnalyzer analyzer(Channels(2, true));
    CAnalyzerRig rig(analyzer, 48000);
    const std::vector<float> sine = Sine(1000, 48000, 512);
    auto inputs = DSPTest::MakeStreams({sine, sine});
    // One block and one refresh run before the scope opens, so work done on first use is not
    // counted.
    rig.GetDriver().RunBlock(&inputs, rig.GetOutputs(), 512);
    rig.Refresh();
    DSPTest::CAllocationScope scope;
    for (int block = 0; block < 20; ++block) {
        rig.SetParam(CSpectrumAnalyzer::kRelease, 100 + block);
        rig.SetParam(CSpectrumAnalyzer::kAbsThreshold, -100 + block);
        rig.GetDriver().RunBlock(&inputs, rig.GetOutputs(), 512);
        // Null inputs exercise the driver's path without a signal. UpdateOutputData is not called
        // inside the scope, so the promise tested covers processing and the output parameters.
        rig.GetDriver().RunBlock(nullptr, rig.GetOutputs(), 512);
        analyzer.UpdateOutputParams();
    }
    EXPECT_EQ(0u, scope.GetCount());
}

TEST(SpectrumAnalyzer, FramesStartAfterTheConfiguredOffset) {
    // The offset is a share of the window and moves the first frame back by that much: 0.5 * 2048
    // = 1024. An offset of 3 is limited to one whole window.
    struct Case {
        double offset;
        int position;
    } cases[] = {{0.5, -1024}, {0.0, 0}, {3.0, -2048}};
    for (const Case &c : cases) {
        CSpectrumAnalyzer analyzer(Channels(1, true, c.offset));
        CAnalyzerRig rig(analyzer, 44100);
        EXPECT_EQ(c.position, analyzer.GetAnalysis(0).GetFramePosition(0)) << c.offset;
    }
    CSpectrumAnalyzer random(Channels(1, true, -1));
    EXPECT_GE(random.GetAnalysis(0).GetStartOffset(), 0.0);
    EXPECT_LT(random.GetAnalysis(0).GetStartOffset(), 1.0);
}

// A channel that comes back with a new initialisation is analysed like the others.
TEST(SpectrumAnalyzer, ChannelsAddedByInitialisationMatchTheOthers) {
    CSpectrumAnalyzer analyzer(Channels(2, false, 0.25));
    {
        // Its rig lives for this block alone while the analyser stays, so the second
        // initialisation meets an analyser that has been cut down to one channel.
        CAnalyzerRig one(analyzer, 44100, 1);
        EXPECT_EQ(1, analyzer.GetAnalysesCount());
    }
    CAnalyzerRig two(analyzer, 44100, 2);
    ASSERT_EQ(2, analyzer.GetAnalysesCount());
    for (int i = 0; i < 2; ++i) {
        // The channel added later must have the same floor, offset and window as the one that
        // stayed; a channel left at bare defaults would stand out here.
        EXPECT_EQ(-200.0, analyzer.GetAnalysis(i).GetFloor()) << i;
        EXPECT_EQ(0.25, analyzer.GetAnalysis(i).GetStartOffset()) << i;
        EXPECT_EQ(2048, analyzer.GetAnalysis(i).GetWindowLength()) << i;
    }
}

TEST(SpectrumAnalyzer, TooFewInputsLeaveTheBlockAlone) {
    for (bool linked : {false, true}) {
        CSpectrumAnalyzer analyzer(Channels(2, linked));
        CAnalyzerRig rig(analyzer, 44100);
        // The frame position moves on as samples are analysed, so an unchanged position shows that
        // the short input list was not partly consumed.
        const int before = analyzer.GetAnalysis(0).GetFramePosition(0);
        auto inputs = DSPTest::MakeStreams({Sine(1000, 44100, 256)});
        rig.GetDriver().RunBlock(&inputs, rig.GetOutputs(), 256);
        EXPECT_EQ(before, analyzer.GetAnalysis(0).GetFramePosition(0)) << linked;
    }
}

TEST(SpectrumAnalyzer, SilentFlaggedInputsAreReadAsZeros) {
    const double frequency = 93 * 44100.0 / 2048;
    CSpectrumAnalyzer analyzer(Channels(2, false));
    CAnalyzerRig rig(analyzer, 44100);
    // The right channel's memory holds the same full sine as the left. If the silent flag were
    // overlooked, both would read the same level.
    std::vector<float> sine = Sine(frequency, 44100, 4096), stale = sine;
    for (int block = 0; block < 8; ++block) {
        DSPTest::CViewStream left(sine.data() + 512 * block, 512, 1), right(stale.data() + 512 * block, 512, 1);
        right.SetSilent(true);
        // Points at the two views above, which live until the end of this round and so outlast the
        // block.
        CStreamList inputs({&left, &right});
        rig.GetDriver().RunBlock(&inputs, rig.GetOutputs(), 512);
    }
    rig.Refresh();
    // The left sine reads about -6 dB, just above this limit. The flagged channel must sit exactly
    // at the floor of -200 dB.
    EXPECT_GT(rig.Curve(0, frequency), -7.0);
    EXPECT_EQ(-200.0, rig.Curve(2, frequency));
}

// While nothing reads the curves no sample is analysed and nothing is flagged; a reader that
// connects finds the analyses at rest, from where they follow the signal exactly as a fresh
// analyser's do.
TEST(SpectrumAnalyzer, WithoutAReaderNothingIsAnalysedAndAReaderFindsItAtRest) {
    const double rate = 44100;
    const int N = 2048;
    const std::vector<float> first = Sine(1000, rate, 3 * N), second = Sine(5000, rate, 3 * N, 0.5);
    CSpectrumAnalyzer analyzer(Channels(1, false)), fresh(Channels(1, false));
    CAnalyzerRig rig(analyzer, rate), freshRig(fresh, rate);
    rig.Feed({first});
    rig.Refresh();
    // Remembered to show that the curve keeps its last values while no reader is connected.
    const double shown = rig.Curve(0, 1000);
    EXPECT_GT(shown, -20.0);

    analyzer.SetReaderConnected(false);
    EXPECT_FALSE(analyzer.IsReaderConnected());
    for (int i = 0; i < 2; ++i)
        analyzer.GetOutputCurvesDirtyStates().GetAt(i).ClearDirty();
    // The second signal differs in frequency and level, so any sample analysed while disconnected
    // would change the comparison with the fresh analyser.
    rig.Feed({second});
    rig.GetDriver().RunBlock(nullptr, rig.GetOutputs(), 512);
    rig.Refresh();
    EXPECT_FALSE(analyzer.GetOutputCurvesDirtyStates().GetAt(0).IsDirty());
    EXPECT_EQ(shown, rig.Curve(0, 1000));

    analyzer.SetReaderConnected(true);
    // This refresh after reconnecting has to flag the curves and bring them to rest, which the
    // fresh analyser, never fed so far, shows as the reference.
    rig.Refresh();
    freshRig.Refresh();
    EXPECT_TRUE(analyzer.GetOutputCurvesDirtyStates().GetAt(0).IsDirty());
    for (int curve = 0; curve < 2; ++curve)
        EXPECT_EQ(rig.Curve(curve, 1000), freshRig.Curve(curve, 1000)) << curve;
    // Both analysers get the same blocks from the same resting state with offset 0, so the curves
    // are compared for equality and not within a tolerance.
    rig.Feed({second});
    freshRig.Feed({second});
    rig.Refresh();
    freshRig.Refresh();
    for (int curve = 0; curve < 2; ++curve)
        for (double f = 20; f < 22000; f *= 1.1)
            ASSERT_EQ(rig.Curve(curve, f), freshRig.Curve(curve, f)) << curve << " at " << f;
}

TEST(SpectrumAnalyzer, CloneAnalysesLikeItsSource) {
    const double frequency = 3000;
    CSpectrumAnalyzer analyzer(Channels(2, false));
    CAnalyzerRig rig(analyzer, 44100);
    // 1500 samples end inside the first window of 2048, so the clone has to take over a partly
    // filled frame as well as the settings.
    rig.Feed({Sine(frequency, 44100, 1500), Sine(2 * frequency, 44100, 1500)});
    std::unique_ptr<Wexel::Audio::DSP::IFilter> clone(analyzer.Clone());
    // The cast gives access to the curves and throws if the clone has another type; the unique_ptr
    // keeps ownership.
    auto &copy = dynamic_cast<CSpectrumAnalyzer &>(*clone);
    const std::vector<float> a = Sine(frequency, 44100, 512), b = Sine(500, 44100, 512);
    // Six blocks of 512 bring the total to 4572 samples, so both analysers complete the window
    // that was open at the time of cloning and one more.
    for (int block = 0; block < 6; ++block) {
        auto inputs = DSPTest::MakeStreams({a, b});
        Wexel::Audio::DSP::CProcessContext context;
        context.inputs = &inputs;
        context.outputs = &rig.GetOutputs();
        context.samplesCount = 512;
        analyzer.Process(context);
        copy.Process(context);
    }
    for (auto *filter : {&analyzer, &copy}) {
        filter->UpdateOutputParams();
        filter->UpdateOutputData();
    }
    for (int curve = 0; curve < 4; ++curve)
        for (double f = 20; f < 22000; f *= 1.1)
            ASSERT_EQ(analyzer.GetOutputCurves().GetValue(curve).Compute(f),
                      copy.GetOutputCurves().GetValue(curve).Compute(f))
                << curve << " at " << f;
    // Equal values could also come from sharing one curve object, so the addresses have to differ.
    EXPECT_NE(&analyzer.GetOutputCurves().GetValue(0), &copy.GetOutputCurves().GetValue(0));
}

} // namespace SpectrumAnalyzerTest
