/*
 * Holds the transport state at one moment: where playback is, how fast it runs, and which of these
 * values can be used. The flags word ties the record together, since its Valid bits say which
 * optional fields are filled in: a reader tests the bit before using the field, and a writer sets
 * both.
 */
#pragma once

#include <cstddef>
#include <cstdint>

// The transport record a host returns to the time request (host request GetTime), as laid out on
// 64-bit Windows.
namespace VST2 {

namespace TimeInfoFlags {
constexpr int32_t TransportChanged = 0x1;
constexpr int32_t TransportPlaying = 0x2;
constexpr int32_t CycleActive = 0x4;
constexpr int32_t Recording = 0x8;
constexpr int32_t AutomationWriting = 0x40;
constexpr int32_t AutomationReading = 0x80;
// From here on each bit vouches for fields of TimeInfo and is not a transport state. Playing with
// a known tempo and time signature is 0x2 | 0x400 | 0x2000 = 0x2402.
constexpr int32_t NanosValid = 0x100;
constexpr int32_t PpqPosValid = 0x200;
constexpr int32_t TempoValid = 0x400;
constexpr int32_t BarsValid = 0x800;
constexpr int32_t CyclePosValid = 0x1000;
constexpr int32_t TimeSigValid = 0x2000;
constexpr int32_t SmpteValid = 0x4000;
constexpr int32_t ClockValid = 0x8000;
} // namespace TimeInfoFlags

// The SMPTE frame-rate codes of smpteFrameRate.
namespace SmpteFrameRate {
constexpr int32_t Fps24 = 0;
constexpr int32_t Fps25 = 1;
constexpr int32_t Fps2997 = 2;
constexpr int32_t Fps30 = 3;
constexpr int32_t Fps2997Drop = 4;
constexpr int32_t Fps30Drop = 5;
constexpr int32_t Film16mm = 6;
constexpr int32_t Film35mm = 7;
// The codes jump from 7 to 10, so a table indexed by them needs a gap.
constexpr int32_t Fps239 = 10;
constexpr int32_t Fps249 = 11;
constexpr int32_t Fps599 = 12;
constexpr int32_t Fps60 = 13;
} // namespace SmpteFrameRate

struct TimeInfo {
    double samplePos;
    double sampleRate;
    // System time in nanoseconds.
    double nanoSeconds;
    // Position in quarter notes.
    double ppqPos;
    double tempo;
    double barStartPos;
    double cycleStartPos;
    double cycleEndPos;
    int32_t timeSigNumerator;
    int32_t timeSigDenominator;
    // In eightieths of a frame.
    int32_t smpteOffset;
    int32_t smpteFrameRate;
    // Distance to a MIDI clock, of which there are 24 per quarter note: at 48000 Hz and 120
    // quarter notes per minute a quarter lasts 24000 samples, so clocks are 1000 samples apart.
    int32_t samplesToNextClock;
    int32_t flags;
};

// Eight doubles take 64 bytes and six 32-bit integers 24, so the 88 bytes hold no padding.
static_assert(sizeof(TimeInfo) == 88 && alignof(TimeInfo) == 8, "time information size");
static_assert(offsetof(TimeInfo, sampleRate) == 8, "time information: sampleRate");
static_assert(offsetof(TimeInfo, nanoSeconds) == 16, "time information: nanoSeconds");
static_assert(offsetof(TimeInfo, ppqPos) == 24, "time information: ppqPos");
static_assert(offsetof(TimeInfo, tempo) == 32, "time information: tempo");
static_assert(offsetof(TimeInfo, barStartPos) == 40, "time information: barStartPos");
static_assert(offsetof(TimeInfo, cycleStartPos) == 48, "time information: cycleStartPos");
static_assert(offsetof(TimeInfo, cycleEndPos) == 56, "time information: cycleEndPos");
static_assert(offsetof(TimeInfo, timeSigNumerator) == 64, "time information: numerator");
static_assert(offsetof(TimeInfo, timeSigDenominator) == 68, "time information: denominator");
static_assert(offsetof(TimeInfo, smpteOffset) == 72, "time information: smpteOffset");
static_assert(offsetof(TimeInfo, smpteFrameRate) == 76, "time information: smpteFrameRate");
static_assert(offsetof(TimeInfo, samplesToNextClock) == 80, "time information: samplesToNextClock");
static_assert(offsetof(TimeInfo, flags) == 84, "time information: flags");

} // namespace VST2
