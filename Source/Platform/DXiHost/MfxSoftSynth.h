#pragma once

// The soft-synth face of a plug-in towards a host of the MFX family: connection to the host's
// services, transport notifications, queued and immediate MIDI input, and the instrument queries.
#include "Platform/DXiHost/MfxEvents.h"
#include "Platform/DXiHost/MfxInstrument.h"

MIDL_INTERFACE("5bbdf239-3046-4daa-8add-3b9373545b74")
IMfxSoftSynth : public IUnknown {
    // The context answers the event sink, tempo map, meter map and time converter it has.
    virtual HRESULT STDMETHODCALLTYPE Connect(IUnknown * context) = 0;
    virtual HRESULT STDMETHODCALLTYPE Disconnect() = 0;
    virtual HRESULT STDMETHODCALLTYPE OnStart(LONG ticks) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnLoop(LONG fromTicks, LONG toTicks) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnStop(LONG ticks) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnEvents(LONG unused1, LONG unused2, LONG unused3, IMfxEventQueue * queue) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnInput(LONG ticks, IMfxDataQueue * queue) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetArray(LONG * *values, int *count) = 0;
    virtual HRESULT STDMETHODCALLTYPE PatchQuery1(int bank, int patch) = 0;
    virtual HRESULT STDMETHODCALLTYPE PatchQuery2(int bank, int patch) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPatchNames(int bank, IMfxNameList **names) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetNoteNames(int bank, int patch, IMfxNameList **names) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetControllerNames(IMfxNameList * *names) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRPNNames(IMfxNameList * *names) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetNRPNNames(IMfxNameList * *names) = 0;
};
__CRT_UUID_DECL(IMfxSoftSynth, 0x5bbdf239, 0x3046, 0x4daa, 0x8a, 0xdd, 0x3b, 0x93, 0x73, 0x54, 0x5b, 0x74)

inline constexpr IID IID_IMfxSoftSynth = {0x5bbdf239, 0x3046, 0x4daa, {0x8a, 0xdd, 0x3b, 0x93, 0x73, 0x54, 0x5b, 0x74}};
