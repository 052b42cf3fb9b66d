#pragma once

// The host's musical time services: the tempo map, the meter map and the time converter, with
// the time record the converter works on. Slots the plug-in never calls are kept as placeholders
// so that the slots after them stay where the host has them.
#include <windows.h>
#include <unknwn.h>

#include <cstddef>

enum MfxTimeFormat : LONG {
    MfxTimeSeconds = 1,
    MfxTimeSamples = 2,
    MfxTimeTicks = 3,
    MfxTimeMeasureBeatTick = 5,
    MfxTimeSmpte = 6,
};

// A time in one of the formats above, converted in place by the time converter.
struct MfxTime {
    LONG format;
    union {
        double seconds;
        LONGLONG samples;
        LONG ticks;
        struct {
            LONG measure;
            SHORT beat;
            SHORT tick;
        } measureBeatTick;
        struct {
            SHORT frameRate;
            SHORT unused;
            LONG value;
        } smpte;
    };
};
static_assert(sizeof(MfxTime) == 16 && offsetof(MfxTime, seconds) == 8, "time record layout");

MIDL_INTERFACE("ff76f7c3-f166-11d1-a8e0-0000a0090daf")
IMfxTempoMap : public IUnknown {
    virtual LONG STDMETHODCALLTYPE TicksToMsecs(LONG ticks) = 0;
    virtual LONG STDMETHODCALLTYPE MsecsToTicks(LONG msecs) = 0;
    virtual HRESULT STDMETHODCALLTYPE UnusedSlot5() = 0;
    virtual int STDMETHODCALLTYPE GetTempoIntervalIndex(LONG ticks) = 0;
    virtual int STDMETHODCALLTYPE GetTempoIntervalCount() = 0;
    // The interval's start and its tempo in hundredths of a beat per minute.
    virtual HRESULT STDMETHODCALLTYPE GetTempoInterval(int index, LONG *startTicks, int *tempoHundredths) = 0;
};
__CRT_UUID_DECL(IMfxTempoMap, 0xff76f7c3, 0xf166, 0x11d1, 0xa8, 0xe0, 0x00, 0x00, 0xa0, 0x09, 0x0d, 0xaf)

MIDL_INTERFACE("ff76f7c4-f166-11d1-a8e0-0000a0090daf")
IMfxMeterMap : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE TicksToMeasureBeatTick(LONG ticks, int *measure, int *beat, int *tick) = 0;
    virtual HRESULT STDMETHODCALLTYPE UnusedSlot4() = 0;
    virtual int STDMETHODCALLTYPE GetMeterIntervalIndex(LONG ticks) = 0;
    virtual int STDMETHODCALLTYPE GetMeterIntervalCount() = 0;
    // The interval's first value (not used), its numerator and its denominator as a power of two.
    virtual HRESULT STDMETHODCALLTYPE GetMeterInterval(int index, LONG *first, int *numerator,
                                                       int *denominatorExponent) = 0;
};
__CRT_UUID_DECL(IMfxMeterMap, 0xff76f7c4, 0xf166, 0x11d1, 0xa8, 0xe0, 0x00, 0x00, 0xa0, 0x09, 0x0d, 0xaf)

MIDL_INTERFACE("ff94aba0-4df9-4120-947d-5e303e49b81f")
IMfxTimeConverter : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE ConvertTime(MfxTime * time, LONG targetFormat) = 0;
};
__CRT_UUID_DECL(IMfxTimeConverter, 0xff94aba0, 0x4df9, 0x4120, 0x94, 0x7d, 0x5e, 0x30, 0x3e, 0x49, 0xb8, 0x1f)

inline constexpr IID IID_IMfxTempoMap = {0xff76f7c3, 0xf166, 0x11d1, {0xa8, 0xe0, 0x00, 0x00, 0xa0, 0x09, 0x0d, 0xaf}};
inline constexpr IID IID_IMfxMeterMap = {0xff76f7c4, 0xf166, 0x11d1, {0xa8, 0xe0, 0x00, 0x00, 0xa0, 0x09, 0x0d, 0xaf}};
inline constexpr IID IID_IMfxTimeConverter = {
    0xff94aba0, 0x4df9, 0x4120, {0x94, 0x7d, 0x5e, 0x30, 0x3e, 0x49, 0xb8, 0x1f}};
