#pragma once
// Host services of a soft-synth host for tests, each living on the test's stack and counting its
// references: an event sink recording what it receives, a time converter and a tempo map at fixed
// rates, an event queue and a data queue over plain lists that can fail on request, and a
// connection context answering the services it was given.

#include "Platform/DXiHost/MfxEvents.h"
#include "Platform/DXiHost/MfxTime.h"

#include <vector>

namespace DXPluginTest {

// Answers IUnknown, and I when its identifier is given.
template <class I, const IID *Id = nullptr> class TFakeHostObject : public I {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **out) override {
        if (!out)
            return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || (Id && IsEqualIID(iid, *Id))) {
            *out = static_cast<I *>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refCount; }
    ULONG STDMETHODCALLTYPE Release() override { return --refCount; }

    ULONG refCount = 1;
};

// Records every event with its sender; answers result, or E_FAIL from the event numbered failAt on.
class CRecordingEventSink : public TFakeHostObject<IMfxEventSink, &IID_IMfxEventSink> {
public:
    HRESULT STDMETHODCALLTYPE OnEvent(IMfxInputPort *sender, const MfxEvent &event) override {
        if (failAt >= 0 && static_cast<int>(events.size()) >= failAt)
            return E_FAIL;
        senders.push_back(sender);
        events.push_back(event);
        return S_OK;
    }

    std::vector<IMfxInputPort *> senders;
    std::vector<MfxEvent> events;
    int failAt = -1;
};

// samplesPerTick samples to a tick, both ways, truncating toward zero.
class CFakeTimeConverter : public TFakeHostObject<IMfxTimeConverter, &IID_IMfxTimeConverter> {
public:
    HRESULT STDMETHODCALLTYPE ConvertTime(MfxTime *time, LONG format) override {
        ++calls;
        if (time->format == MfxTimeSamples && format == MfxTimeTicks) {
            const LONGLONG samples = time->samples;
            time->format = format;
            time->samples = 0;
            time->ticks = static_cast<LONG>(samples / samplesPerTick);
            return S_OK;
        }
        if (time->format == MfxTimeTicks && format == MfxTimeSamples) {
            time->format = format;
            time->samples = static_cast<LONGLONG>(time->ticks) * samplesPerTick;
            return S_OK;
        }
        return E_INVALIDARG;
    }

    LONGLONG samplesPerTick = 10;
    int calls = 0;
};

// ticksPerMsec ticks to a millisecond, both ways, truncating toward zero.
class CFakeTempoMap : public TFakeHostObject<IMfxTempoMap, &IID_IMfxTempoMap> {
public:
    LONG STDMETHODCALLTYPE TicksToMsecs(LONG ticks) override { return ticks / ticksPerMsec; }
    LONG STDMETHODCALLTYPE MsecsToTicks(LONG msecs) override { return msecs * ticksPerMsec; }
    HRESULT STDMETHODCALLTYPE UnusedSlot5() override { return E_NOTIMPL; }
    int STDMETHODCALLTYPE GetTempoIntervalIndex(LONG) override { return 0; }
    int STDMETHODCALLTYPE GetTempoIntervalCount() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetTempoInterval(int, LONG *start, int *hundredths) override {
        *start = 0;
        *hundredths = 12000;
        return S_OK;
    }

    LONG ticksPerMsec = 2;
};

class CFakeMeterMap : public TFakeHostObject<IMfxMeterMap, &IID_IMfxMeterMap> {
public:
    HRESULT STDMETHODCALLTYPE TicksToMeasureBeatTick(LONG, int *measure, int *beat, int *tick) override {
        *measure = 1;
        *beat = 1;
        *tick = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE UnusedSlot4() override { return E_NOTIMPL; }
    int STDMETHODCALLTYPE GetMeterIntervalIndex(LONG) override { return 0; }
    int STDMETHODCALLTYPE GetMeterIntervalCount() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetMeterInterval(int, LONG *first, int *numerator, int *exponent) override {
        *first = 0;
        *numerator = 4;
        *exponent = 2;
        return S_OK;
    }
};

// A host queue over a list; GetCount answers countResult, GetAt fails with E_FAIL at failAt.
template <class I, class T> class TFakeQueue : public TFakeHostObject<I> {
public:
    HRESULT STDMETHODCALLTYPE Add(const T &item) override {
        items.push_back(item);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetCount(int *count) override {
        *count = static_cast<int>(items.size());
        return countResult;
    }
    HRESULT STDMETHODCALLTYPE GetAt(int index, T *item) override {
        if (index == failAt || index < 0 || index >= static_cast<int>(items.size()))
            return E_FAIL;
        *item = items[static_cast<size_t>(index)];
        return S_OK;
    }

    std::vector<T> items;
    HRESULT countResult = S_OK;
    int failAt = -1;
};

// A host's event queue; a few events of each kind.
class CFakeEventQueue : public TFakeQueue<IMfxEventQueue, MfxEvent> {
public:
    CFakeEventQueue &Controller(LONG time, BYTE channel, BYTE number, BYTE value) {
        MfxEvent event{};
        event.time = time;
        event.channel = channel;
        event.type = MfxEvent::Controller;
        event.controller.number = number;
        event.controller.value = value;
        items.push_back(event);
        return *this;
    }
    CFakeEventQueue &Note(LONG time, BYTE channel, BYTE key, BYTE velocity) {
        MfxEvent event{};
        event.time = time;
        event.channel = channel;
        event.type = MfxEvent::Note;
        event.note.key = key;
        event.note.velocity = velocity;
        event.note.duration = 480;
        items.push_back(event);
        return *this;
    }
    CFakeEventQueue &PitchWheel(LONG time, BYTE channel, SHORT value) {
        MfxEvent event{};
        event.time = time;
        event.channel = channel;
        event.type = MfxEvent::PitchWheel;
        event.pitchWheel = value;
        items.push_back(event);
        return *this;
    }
};

class CFakeDataQueue : public TFakeQueue<IMfxDataQueue, MfxData> {
public:
    CFakeDataQueue &Message(LONG time, BYTE status, BYTE data1, BYTE data2) {
        items.push_back(MfxData{time, status, data1, data2, 0});
        return *this;
    }
};

// What a host hands to Connect: it answers the services set here, each with a reference added.
class CFakeConnectContext : public TFakeHostObject<IUnknown> {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **out) override {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (IsEqualIID(iid, IID_IUnknown))
            *out = static_cast<IUnknown *>(this);
        else if (IsEqualIID(iid, IID_IMfxEventSink))
            *out = eventSink;
        else if (IsEqualIID(iid, IID_IMfxTempoMap))
            *out = tempoMap;
        else if (IsEqualIID(iid, IID_IMfxMeterMap))
            *out = meterMap;
        else if (IsEqualIID(iid, IID_IMfxTimeConverter))
            *out = timeConverter;
        if (!*out)
            return E_NOINTERFACE;
        static_cast<IUnknown *>(*out)->AddRef();
        return S_OK;
    }

    IMfxEventSink *eventSink = nullptr;
    IMfxTempoMap *tempoMap = nullptr;
    IMfxMeterMap *meterMap = nullptr;
    IMfxTimeConverter *timeConverter = nullptr;
};

} // namespace DXPluginTest
