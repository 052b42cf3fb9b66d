/*
 * Answers the plug-in's questions about tempo, meter, bar and time from the services of an
 * IDXTransportSource. Most queries read the current song position and convert it through the
 * host's time converter or, where there is a fallback, through its tempo or meter map.
 * SamplesToTicks and TicksToSamples are the base that the map lookups and the filter's own MIDI
 * timing build on. A service that is absent or fails yields 0 or false, so callers cannot tell a
 * zero result from an unknown one.
 */
#include "WexelExt/DXPlugin/DXTransportInfo.h"

namespace WexelExt {
namespace DXPlugin {

namespace {

const double kTicksPerQuarter = 960.0;

} // namespace

// A converter, when present, decides alone: if it fails, the result is 0 and the tempo map is not
// tried.
LONG CDXTransportInfo::SamplesToTicks(const IDXTransportSource &source, int64_t samples) {
    if (IMfxTimeConverter *converter = source.GetTimeConverter()) {
        MfxTime time{};
        time.format = MfxTimeSamples;
        time.samples = samples;
        if (FAILED(converter->ConvertTime(&time, MfxTimeTicks)))
            return 0;
        return time.ticks;
    }
    IMfxTempoMap *tempoMap = source.GetTempoMap();
    const uint32_t rate = source.GetSampleRate();
    if (!tempoMap || rate == 0)
        return 0;
    // The map works in whole milliseconds, so the fraction is cut off: 100 samples at 48000 Hz
    // become 2 ms.
    return tempoMap->MsecsToTicks(static_cast<LONG>(samples * 1000 / static_cast<int64_t>(rate)));
}

int64_t CDXTransportInfo::TicksToSamples(const IDXTransportSource &source, LONG ticks) {
    if (IMfxTimeConverter *converter = source.GetTimeConverter()) {
        MfxTime time{};
        time.format = MfxTimeTicks;
        time.ticks = ticks;
        if (FAILED(converter->ConvertTime(&time, MfxTimeSamples)))
            return 0;
        return time.samples;
    }
    IMfxTempoMap *tempoMap = source.GetTempoMap();
    if (!tempoMap)
        return 0;
    // Widened to 64 bits before multiplying, as milliseconds times rate soon exceeds 32 bits. 500
    // ms at 44100 Hz give 22050 samples; at 48000 Hz the results come in steps of 48.
    return static_cast<int64_t>(tempoMap->TicksToMsecs(ticks)) * static_cast<int64_t>(source.GetSampleRate()) / 1000;
}

// Converts the song position in place, discarding what the caller had in time. On success the
// caller reads the field that belongs to the requested format. There is no fallback to the maps
// here.
bool CDXTransportInfo::Convert(MfxTime &time, LONG format) const {
    IMfxTimeConverter *converter = m_source.GetTimeConverter();
    if (!converter)
        return false;
    time = MfxTime{};
    time.format = MfxTimeSamples;
    time.samples = m_source.GetSongPosition();
    return SUCCEEDED(converter->ConvertTime(&time, format));
}

double CDXTransportInfo::GetTempo() const {
    IMfxTempoMap *tempoMap = m_source.GetTempoMap();
    if (!tempoMap)
        return 0.0;
    const int count = tempoMap->GetTempoIntervalCount();
    if (count <= 0)
        return 0.0;
    const int index = tempoMap->GetTempoIntervalIndex(SamplesToTicks(m_source, m_source.GetSongPosition()));
    // The index comes from the host, so it is checked against the count before use.
    if (index < 0 || index >= count)
        return 0.0;
    LONG start = 0;
    int tempo = 0;
    if (FAILED(tempoMap->GetTempoInterval(index, &start, &tempo)))
        return 0.0;
    // The map gives hundredths: 12050 becomes 120.5.
    return tempo * 0.01;
}

// The outputs count only when the result is true. The denominator comes as a power of two, so 6/8
// is 6 and 3.
bool CDXTransportInfo::GetMeter(int &numerator, int &denominatorExponent) const {
    IMfxMeterMap *meterMap = m_source.GetMeterMap();
    if (!meterMap)
        return false;
    const int count = meterMap->GetMeterIntervalCount();
    if (count <= 0)
        return false;
    const int index = meterMap->GetMeterIntervalIndex(SamplesToTicks(m_source, m_source.GetSongPosition()));
    if (index < 0 || index >= count)
        return false;
    LONG first = 0;
    return SUCCEEDED(meterMap->GetMeterInterval(index, &first, &numerator, &denominatorExponent));
}

int CDXTransportInfo::GetTimeSignatureNumerator() const {
    int numerator = 0;
    int exponent = 0;
    return GetMeter(numerator, exponent) ? numerator : 0;
}

int CDXTransportInfo::GetTimeSignatureDenominator() const {
    int numerator = 0;
    int exponent = 0;
    // An exponent of 3 gives 8. The bound keeps the shift within a positive int, and 0 stands for
    // an unknown meter, which GetBarStartPosition relies on.
    return GetMeter(numerator, exponent) && exponent >= 0 && exponent < 31 ? 1 << exponent : 0;
}

double CDXTransportInfo::GetTimeInSeconds() const {
    MfxTime time{};
    // A converter that fails gives 0.0 rather than passing on to the map or the plain rate below.
    if (m_source.GetTimeConverter())
        return Convert(time, MfxTimeSeconds) ? time.seconds : 0.0;
    const int64_t position = m_source.GetSongPosition();
    // The detour through ticks makes the result a whole number of milliseconds, while the division
    // by the rate below keeps the fraction.
    if (IMfxTempoMap *tempoMap = m_source.GetTempoMap())
        return tempoMap->TicksToMsecs(SamplesToTicks(m_source, position)) * 0.001;
    const uint32_t rate = m_source.GetSampleRate();
    return rate != 0 ? static_cast<double>(position) / static_cast<double>(rate) : 0.0;
}

double CDXTransportInfo::GetQuarterNotePosition() const {
    // 2400 ticks are 2.5 quarter notes.
    return SamplesToTicks(m_source, m_source.GetSongPosition()) * (1.0 / kTicksPerQuarter);
}

// The bar began (beat - 1) beats and tick ticks before the current position; a beat lasts
// 4 / denominator quarter notes (a quarter note when the meter is unknown).
double CDXTransportInfo::GetBarStartPosition() const {
    int beat = 0;
    int tick = 0;
    MfxTime time{};
    if (m_source.GetTimeConverter()) {
        if (!Convert(time, MfxTimeMeasureBeatTick))
            return 0.0;
        beat = time.measureBeatTick.beat;
        tick = time.measureBeatTick.tick;
    } else if (IMfxMeterMap *meterMap = m_source.GetMeterMap()) {
        // Filled only because the call demands it; the bar's start needs just the beat and the
        // tick.
        int measure = 0;
        if (FAILED(meterMap->TicksToMeasureBeatTick(SamplesToTicks(m_source, m_source.GetSongPosition()), &measure,
                                                    &beat, &tick)))
            return 0.0;
    } else {
        return 0.0;
    }
    const int denominator = GetTimeSignatureDenominator();
    const double quartersPerBeat = denominator > 0 ? 4.0 / denominator : 1.0;
    // In 6/8 a beat is half a quarter note, so beat 4, tick 120 is 3 x 0.5 + 0.125 = 1.625
    // quarters into the bar; at position 10 the bar began at 8.375. A beat of 0 counts like beat
    // 1, so that nothing negative is subtracted.
    const double elapsed = (beat > 0 ? beat - 1 : 0) * quartersPerBeat + tick * (1.0 / kTicksPerQuarter);
    return GetQuarterNotePosition() - elapsed;
}

int CDXTransportInfo::GetSMPTEFrameRate() const {
    MfxTime time{};
    if (!Convert(time, MfxTimeSmpte))
        return 0;
    const int code = time.smpte.frameRate;
    // Codes 0 to 5 are moved up to 1 to 6, which frees 0 to mean that the rate is unknown or the
    // code out of range.
    return code >= 0 && code <= 5 ? code + 1 : 0;
}

double CDXTransportInfo::GetSMPTEOffset() const {
    MfxTime time{};
    // The host's value is passed on unscaled; without a converter the offset is 0.0.
    return Convert(time, MfxTimeSmpte) ? static_cast<double>(time.smpte.value) : 0.0;
}

} // namespace DXPlugin
} // namespace WexelExt
