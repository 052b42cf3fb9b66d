/*
 * Checks how CDXTransportInfo turns what a host offers into tempo, meter, position and SMPTE
 * answers, against fakes whose arithmetic can be done by hand. The fixture's source starts with no
 * host services; a test plugs in the tempo map, meter map or time converter it needs, then sets
 * the song position in samples. The transport is built before those changes, so the expectations
 * hold only if it asks the source anew at each query.
 */
#include "WexelExt/DXPlugin/DXTransportInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace DXTransportInfoTest {

using WexelExt::DXPlugin::CDXTransportInfo;
using WexelExt::DXPlugin::IDXTransportSource;

namespace {

// A COM object that lives on the test's stack.
template <class I> class TStackObject : public I {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void **out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The counts are constants, so Release never destroys a fake; it lives as long as the variable
    // that holds it.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
};

// Ticks are milliseconds; tempo intervals start at the given ticks.
class CFakeTempoMap : public TStackObject<IMfxTempoMap> {
public:
    struct CInterval {
        LONG start;
        int hundredths;
    };

    LONG STDMETHODCALLTYPE TicksToMsecs(LONG ticks) override { return ticks; }
    LONG STDMETHODCALLTYPE MsecsToTicks(LONG msecs) override { return msecs; }
    HRESULT STDMETHODCALLTYPE UnusedSlot5() override { return E_NOTIMPL; }
    // Takes the last interval that starts at or before the tick, so the intervals must be in
    // ascending order. With starts 1000 and 2000, tick 1999 gives 0, tick 2000 gives 1 and tick
    // 999 gives -1, as does an empty list.
    int STDMETHODCALLTYPE GetTempoIntervalIndex(LONG ticks) override {
        int index = -1;
        for (size_t i = 0; i < intervals.size(); ++i)
            if (intervals[i].start <= ticks)
                index = static_cast<int>(i);
        return index;
    }
    int STDMETHODCALLTYPE GetTempoIntervalCount() override { return static_cast<int>(intervals.size()); }
    // The index is not range-checked, so a caller must not pass on the -1 that stands for no
    // interval.
    HRESULT STDMETHODCALLTYPE GetTempoInterval(int index, LONG *start, int *hundredths) override {
        *start = intervals[index].start;
        *hundredths = intervals[index].hundredths;
        return S_OK;
    }

    std::vector<CInterval> intervals;
};

// One meter for the whole song, at 960 ticks to the quarter note.
class CFakeMeterMap : public TStackObject<IMfxMeterMap> {
public:
    HRESULT STDMETHODCALLTYPE TicksToMeasureBeatTick(LONG ticks, int *measure, int *beat, int *tick) override {
        // The meter's lower number is two to the exponent: exponent 3 makes a beat 3840 >> 3 = 480
        // ticks, and six of them a bar of 2880. Tick 3460 is then measure 2, beat 2, tick 100;
        // ticks count from zero.
        const int ticksPerBeat = 3840 >> exponentValue;
        const int bar = numeratorValue * ticksPerBeat;
        *measure = ticks / bar + 1;
        *beat = ticks % bar / ticksPerBeat + 1;
        *tick = ticks % ticksPerBeat;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE UnusedSlot4() override { return E_NOTIMPL; }
    int STDMETHODCALLTYPE GetMeterIntervalIndex(LONG) override { return 0; }
    int STDMETHODCALLTYPE GetMeterIntervalCount() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetMeterInterval(int, LONG *first, int *numerator, int *exponent) override {
        *first = 0;
        *numerator = numeratorValue;
        *exponent = exponentValue;
        return S_OK;
    }

    int numeratorValue = 4;
    int exponentValue = 2;
};

// One sample is one tick, both ways; seconds at 48000 samples; SMPTE at frame-rate code 3 with the sample
// count as offset.
class CFakeTimeConverter : public TStackObject<IMfxTimeConverter> {
public:
    HRESULT STDMETHODCALLTYPE ConvertTime(MfxTime *time, LONG format) override {
        // The conversion is in place, so the input is read out before format and value are
        // overwritten. Whatever is not in ticks is taken to be in samples.
        const LONGLONG samples = time->format == MfxTimeTicks ? time->ticks : time->samples;
        time->format = format;
        switch (format) {
        case MfxTimeSamples:
            time->samples = samples;
            return S_OK;
        case MfxTimeSeconds:
            time->seconds = samples / 48000.0;
            return S_OK;
        case MfxTimeTicks:
            time->ticks = static_cast<LONG>(samples);
            return S_OK;
        case MfxTimeMeasureBeatTick:
            // The measure stays 1 at every position, so a bar start worked out from it would be
            // wrong past the first bar; beat and tick follow a fixed 4/4.
            time->measureBeatTick.measure = 1;
            time->measureBeatTick.beat = static_cast<SHORT>(samples % 3840 / 960 + 1);
            time->measureBeatTick.tick = static_cast<SHORT>(samples % 960);
            return S_OK;
        case MfxTimeSmpte:
            time->smpte.frameRate = frameRateCode;
            time->smpte.value = static_cast<LONG>(samples);
            return S_OK;
        default:
            return E_INVALIDARG;
        }
    }

    SHORT frameRateCode = 3;
};

// A null pointer stands for a service the host does not offer; the pointers are borrowed from the
// fixture.
class CFakeSource : public IDXTransportSource {
public:
    IMfxTempoMap *GetTempoMap() const override { return tempoMap; }
    IMfxMeterMap *GetMeterMap() const override { return meterMap; }
    IMfxTimeConverter *GetTimeConverter() const override { return converter; }
    int64_t GetSongPosition() const override { return position; }
    int GetFilterState() const override { return state; }
    uint32_t GetSampleRate() const override { return rate; }

    IMfxTempoMap *tempoMap = nullptr;
    IMfxMeterMap *meterMap = nullptr;
    IMfxTimeConverter *converter = nullptr;
    int64_t position = 0;
    int state = 0;
    uint32_t rate = 44100;
};

class DXTransportInfoTest : public testing::Test {
protected:
    // Declared first because members are built in order and the transport takes the source in its
    // constructor.
    CFakeSource source;
    CDXTransportInfo transport{source};
    CFakeTempoMap tempoMap;
    CFakeMeterMap meterMap;
    CFakeTimeConverter converter;
};

TEST_F(DXTransportInfoTest, WithoutHostServicesOnlySecondsAndPositionAreKnown) {
    source.position = 88200;
    EXPECT_EQ(0.0, transport.GetTempo());
    EXPECT_EQ(0, transport.GetTimeSignatureNumerator());
    EXPECT_EQ(0, transport.GetTimeSignatureDenominator());
    EXPECT_EQ(0.0, transport.GetQuarterNotePosition());
    EXPECT_EQ(0.0, transport.GetBarStartPosition());
    EXPECT_EQ(0, transport.GetSMPTEFrameRate());
    EXPECT_EQ(0.0, transport.GetSMPTEOffset());
    // Seconds need only the sample rate: 88200 / 44100 = 2. With a rate of zero the answer is 0,
    // not a division by zero.
    EXPECT_DOUBLE_EQ(2.0, transport.GetTimeInSeconds());
    EXPECT_EQ(88200, transport.GetSamplePosition());
    source.rate = 0;
    EXPECT_EQ(0.0, transport.GetTimeInSeconds());
}

TEST_F(DXTransportInfoTest, PlayingOnlyWhileTheFilterRuns) {
    // Indexed by filter state; in DirectShow 0 is stopped, 1 paused and 2 running, so a paused
    // filter does not count as playing.
    const bool playing[] = {false, false, true};
    for (int state = 0; state < 3; ++state) {
        source.state = state;
        EXPECT_EQ(playing[state], transport.IsPlaying()) << state;
    }
    EXPECT_FALSE(transport.IsCycleActive());
    EXPECT_FALSE(transport.IsRecording());
    EXPECT_EQ(0.0, transport.GetCycleStart());
    EXPECT_EQ(0.0, transport.GetCycleEnd());
}

TEST_F(DXTransportInfoTest, TempoComesFromTheIntervalAtTheSongPosition) {
    source.tempoMap = &tempoMap;
    EXPECT_EQ(0.0, transport.GetTempo()) << "a tempo map without intervals";
    tempoMap.intervals = {{1000, 12000}, {2000, 9050}};
    struct CCase {
        int64_t position;
        double tempo;
    };
    // At 44100 Hz and one tick a millisecond: 44100 samples are tick 1000.
    const CCase cases[] = {{0, 0.0}, {44100, 120.0}, {88199, 120.0}, {88200, 90.5}};
    // Position 0 lies before the first interval and has no tempo. 88199 samples are 1999.98 ms,
    // cut to tick 1999 and still in the first interval; one sample more reaches tick 2000 and its
    // 9050 hundredths.
    for (const CCase &c : cases) {
        source.position = c.position;
        EXPECT_DOUBLE_EQ(c.tempo, transport.GetTempo()) << c.position;
    }
    source.position = 66150;
    EXPECT_DOUBLE_EQ(1.5, transport.GetTimeInSeconds());
}

TEST_F(DXTransportInfoTest, TimeSignatureComesFromTheMeterMap) {
    source.meterMap = &meterMap;
    meterMap.numeratorValue = 6;
    meterMap.exponentValue = 3;
    EXPECT_EQ(6, transport.GetTimeSignatureNumerator());
    EXPECT_EQ(8, transport.GetTimeSignatureDenominator());
}

TEST_F(DXTransportInfoTest, TheTimeConverterGivesTicksSecondsBarsAndSMPTE) {
    source.converter = &converter;
    source.meterMap = &meterMap;
    struct CCase {
        int64_t position;
        double quarters;
        double barStart;
    };
    const CCase cases[] = {{480, 0.5, 0.0}, {3840 + 960 + 240, 5.25, 4.0}, {3 * 3840, 12.0, 12.0}};
    // Position 5040 is 5040 / 960 = 5.25 quarters. It lies one beat and 240 ticks, or 1.25
    // quarters, into its bar, which therefore starts at 4.
    for (const CCase &c : cases) {
        source.position = c.position;
        EXPECT_DOUBLE_EQ(c.quarters, transport.GetQuarterNotePosition()) << c.position;
        EXPECT_DOUBLE_EQ(c.barStart, transport.GetBarStartPosition()) << c.position;
    }
    // At the source's 44100 Hz this would be about 0.544 seconds; 0.5 shows that the converter's
    // own 48000 is used.
    source.position = 24000;
    EXPECT_DOUBLE_EQ(0.5, transport.GetTimeInSeconds());
    EXPECT_EQ(4, transport.GetSMPTEFrameRate());
    EXPECT_DOUBLE_EQ(24000.0, transport.GetSMPTEOffset());
    // The rate code is not handed on as it is: 3 comes out as 4, and 6 gives 0.
    converter.frameRateCode = 6;
    EXPECT_EQ(0, transport.GetSMPTEFrameRate());
}

TEST_F(DXTransportInfoTest, BarsFromTheMeterMapAloneFollowItsMeter) {
    source.tempoMap = &tempoMap;
    source.meterMap = &meterMap;
    meterMap.numeratorValue = 6;
    meterMap.exponentValue = 3;
    // At one tick a millisecond: a 6/8 bar is 2880 ticks, three quarter notes.
    struct CCase {
        LONG ticks;
        double barStart;
    };
    const CCase cases[] = {{0, 0.0}, {2640, 0.0}, {2880 + 480 + 100, 3.0}, {2 * 2880, 6.0}};
    for (const CCase &c : cases) {
        // Samples at the default 44100 Hz, 44.1 to the tick. The ticks are multiples of ten, so
        // the division leaves no remainder and the way back meets the same tick: 3460 gives
        // 152586.
        source.position = static_cast<int64_t>(c.ticks) * 441 / 10;
        EXPECT_DOUBLE_EQ(c.ticks / 960.0, transport.GetQuarterNotePosition()) << c.ticks;
        EXPECT_DOUBLE_EQ(c.barStart, transport.GetBarStartPosition()) << c.ticks;
    }
}

TEST_F(DXTransportInfoTest, TicksAndSamplesConvertThroughTheConverterElseTheTempoMap) {
    struct CCase {
        const char *services;
        uint32_t rate;
        LONG ticks;
        int64_t samples;
        int64_t samplesOfTicks;
        LONG ticksOfSamples;
    };
    // The tempo map's ticks are milliseconds; the converter's are samples; both truncate toward zero.
    const CCase cases[] = {
        {"", 44100, 480, 480, 0, 0},         {"converter", 44100, 480, 96000, 480, 96000},
        {"converter", 0, -5, -7, -5, -7},    {"tempo", 44100, 1000, 44100, 44100, 1000},
        {"tempo", 44100, 1, 44099, 44, 999}, {"tempo", 44100, -1, -44099, -44, -999},
        {"tempo", 0, 1000, 44100, 0, 0},     {"tempo+converter", 44100, 1000, 44100, 1000, 44100},
    };
    // With both services the converter wins: 1000 ticks stay 1000 samples, not 44100. It needs no
    // sample rate, while the tempo map at rate 0 gives 0. Truncation shows in 1 tick = 44.1
    // samples, cut to 44, and -44099 samples = -999.98 ticks, cut to -999.
    for (const CCase &c : cases) {
        const std::string services = c.services;
        source.tempoMap = services.find("tempo") != std::string::npos ? &tempoMap : nullptr;
        source.converter = services.find("converter") != std::string::npos ? &converter : nullptr;
        source.rate = c.rate;
        EXPECT_EQ(c.samplesOfTicks, CDXTransportInfo::TicksToSamples(source, c.ticks)) << c.services << " " << c.ticks;
        EXPECT_EQ(c.ticksOfSamples, CDXTransportInfo::SamplesToTicks(source, c.samples))
            << c.services << " " << c.samples;
    }
}

} // namespace

} // namespace DXTransportInfoTest
