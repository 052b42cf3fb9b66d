#pragma once

// A 32-bit flag that some hosts keep on their media samples; a sample without this interface
// has no flag.
#include <windows.h>
#include <unknwn.h>

MIDL_INTERFACE("447da113-4ac8-4833-849a-2ba285e1e52b")
IHostSampleFlag : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetFlag(DWORD * flag) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetFlag(DWORD flag) = 0;
};
__CRT_UUID_DECL(IHostSampleFlag, 0x447da113, 0x4ac8, 0x4833, 0x84, 0x9a, 0x2b, 0xa2, 0x85, 0xe1, 0xe5, 0x2b)

inline constexpr IID IID_IHostSampleFlag = {
    0x447da113, 0x4ac8, 0x4833, {0x84, 0x9a, 0x2b, 0xa2, 0x85, 0xe1, 0xe5, 0x2b}};
