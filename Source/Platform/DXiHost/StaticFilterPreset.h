#pragma once

// The host's view of a plug-in's presets: count, names and selection by index.
#include <windows.h>
#include <unknwn.h>

MIDL_INTERFACE("36a22460-0cc9-11d0-8574-00a0c9053912")
IStaticFilterPreset : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetPresetCount(int *count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPresetName(int index, WCHAR *name, int capacity) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetPreset(int index) = 0;
};
__CRT_UUID_DECL(IStaticFilterPreset, 0x36a22460, 0x0cc9, 0x11d0, 0x85, 0x74, 0x00, 0xa0, 0xc9, 0x05, 0x39, 0x12)

inline constexpr IID IID_IStaticFilterPreset = {
    0x36a22460, 0x0cc9, 0x11d0, {0x85, 0x74, 0x00, 0xa0, 0xc9, 0x05, 0x39, 0x12}};
