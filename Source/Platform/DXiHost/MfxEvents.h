#pragma once

// MIDI traffic between a host of the MFX family and a soft synth: the host's event record and
// event queues, the compact data items of immediate input, and the ports events are sent through.
#include <windows.h>
#include <unknwn.h>

#include <cstddef>

#pragma pack(push, 1)
// One host event. Only the fields below are read or written by a plug-in; the type data is kept
// larger than any of them so that a host copying its whole record stays inside it.
struct MfxEvent {
    enum Type : LONG {
        Note = 0,
        KeyAftertouch = 1,
        Controller = 2,
        ProgramChange = 3,
        ChannelAftertouch = 4,
        PitchWheel = 5,
        ShortMessage = 16
    };
    LONG time; // host ticks
    BYTE port;
    BYTE channel; // 0-15
    LONG type;
    union {
        struct {
            BYTE key;
            BYTE velocity;
            BYTE releaseVelocity;
            LONG duration;
        } note;
        struct {
            BYTE key;
            BYTE value;
        } keyAftertouch;
        struct {
            BYTE number;
            BYTE value;
        } controller;
        struct {
            BYTE program;
            BYTE bankLow;
            WORD bank;
        } programChange;
        struct {
            BYTE unused;
            BYTE value;
        } channelAftertouch;
        SHORT pitchWheel;   // -8192 to 8191
        DWORD shortMessage; // status, data 1, data 2, 0 from the low byte up
        BYTE reserved[30];
    };
};
#pragma pack(pop)
static_assert(offsetof(MfxEvent, type) == 6 && sizeof(MfxEvent) == 40, "host event layout");

// One item of immediate input: a time in ticks and a three-byte short message.
struct MfxData {
    LONG time;
    BYTE status;
    BYTE data1;
    BYTE data2;
    BYTE unused;
};
static_assert(sizeof(MfxData) == 8, "data item layout");

// A host's queue of events for one soft synth.
struct IMfxEventQueue : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Add(const MfxEvent &event) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCount(int *count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAt(int index, MfxEvent *event) = 0;
};

// A queue of immediate input items.
struct IMfxDataQueue : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Add(const MfxData &item) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCount(int *count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAt(int index, MfxData *item) = 0;
};

struct IMfxInputPort;

// The host's receiver of the events a soft synth sends.
MIDL_INTERFACE("fa1b1a27-8b1e-4c4c-9eae-f8c60e05381d")
IMfxEventSink : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE OnEvent(IMfxInputPort * sender, const MfxEvent &event) = 0;
};
__CRT_UUID_DECL(IMfxEventSink, 0xfa1b1a27, 0x8b1e, 0x4c4c, 0x9e, 0xae, 0xf8, 0xc6, 0x0e, 0x05, 0x38, 0x1d)

// A soft synth's MIDI input port, through which the host sets the sink of its output.
MIDL_INTERFACE("49c2ee08-7dca-4df3-9a41-35cfdb44f12e")
IMfxInputPort : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetOutputPort(IMfxEventSink * port) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetOutputPort(IMfxEventSink * *port) = 0;
};
__CRT_UUID_DECL(IMfxInputPort, 0x49c2ee08, 0x7dca, 0x4df3, 0x9a, 0x41, 0x35, 0xcf, 0xdb, 0x44, 0xf1, 0x2e)

inline constexpr IID IID_IMfxEventSink = {0xfa1b1a27, 0x8b1e, 0x4c4c, {0x9e, 0xae, 0xf8, 0xc6, 0x0e, 0x05, 0x38, 0x1d}};
inline constexpr IID IID_IMfxInputPort = {0x49c2ee08, 0x7dca, 0x4df3, {0x9a, 0x41, 0x35, 0xcf, 0xdb, 0x44, 0xf1, 0x2e}};
