#pragma once

// What a soft synth tells a host about its instrument: its name and the names of its patches,
// notes, controllers, RPNs and NRPNs, each as a name list.
#include <windows.h>
#include <unknwn.h>

// A place in a name list's walk over its named indexes.
using MfxNamePosition = void *;

MIDL_INTERFACE("857f3281-02a9-11d2-a8e0-0000a0090b97")
IMfxNameList : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetTitle(char *text, int size) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetIndexCount(int *count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetNameAt(int index, char *text, int size) = 0;
};
__CRT_UUID_DECL(IMfxNameList, 0x857f3281, 0x02a9, 0x11d2, 0xa8, 0xe0, 0x00, 0x00, 0xa0, 0x09, 0x0b, 0x97)

MIDL_INTERFACE("bada6cf9-77a5-4f48-b6fa-66154e4b163b")
IMfxNameList2 : public IMfxNameList {
    virtual HRESULT STDMETHODCALLTYPE GetNamedCount(int *count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFirstPosition(MfxNamePosition * position) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetNextName(MfxNamePosition * position, int *index, char *text, int size) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindName(int index, char *text, int size) = 0;
};
__CRT_UUID_DECL(IMfxNameList2, 0xbada6cf9, 0x77a5, 0x4f48, 0xb6, 0xfa, 0x66, 0x15, 0x4e, 0x4b, 0x16, 0x3b)

MIDL_INTERFACE("2ac171df-81e3-496c-ba7a-92ef10b417d9")
IMfxInstrument : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetName(char *text, int size) = 0;
    // An array of 32-bit values from CoTaskMemAlloc, which the caller frees.
    virtual HRESULT STDMETHODCALLTYPE GetArray(LONG * *values, int *count) = 0;
    virtual HRESULT STDMETHODCALLTYPE PatchQuery1(int bank, int patch) = 0;
    virtual HRESULT STDMETHODCALLTYPE PatchQuery2(int bank, int patch) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPatchNames(int bank, IMfxNameList **names) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetNoteNames(int bank, int patch, IMfxNameList **names) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetControllerNames(IMfxNameList * *names) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRPNNames(IMfxNameList * *names) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetNRPNNames(IMfxNameList * *names) = 0;
};
__CRT_UUID_DECL(IMfxInstrument, 0x2ac171df, 0x81e3, 0x496c, 0xba, 0x7a, 0x92, 0xef, 0x10, 0xb4, 0x17, 0xd9)

inline constexpr IID IID_IMfxNameList = {0x857f3281, 0x02a9, 0x11d2, {0xa8, 0xe0, 0x00, 0x00, 0xa0, 0x09, 0x0b, 0x97}};
inline constexpr IID IID_IMfxNameList2 = {0xbada6cf9, 0x77a5, 0x4f48, {0xb6, 0xfa, 0x66, 0x15, 0x4e, 0x4b, 0x16, 0x3b}};
inline constexpr IID IID_IMfxInstrument = {
    0x2ac171df, 0x81e3, 0x496c, {0xba, 0x7a, 0x92, 0xef, 0x10, 0xb4, 0x17, 0xd9}};
