#pragma once

#include <windows.h>
#include <strmif.h>

namespace WexelExt {
namespace DXPlugin {

// One media sample during reception, as the pins hand it to the processor: the frames of the
// current segment, where that segment starts in the sample's buffer, the sample itself and the
// host's sample flag.
struct CDXBuffer {
    LONG frames = 0;
    DWORD byteOffset = 0;
    IMediaSample *sample = nullptr;
    DWORD flag = 0;

    // The bytes of the current segment. A flagged sample whose host offers no sample flag is
    // cleared first (the host asks for silence that way); the flag is consumed either way.
    BYTE *GetPointer();
};

} // namespace DXPlugin
} // namespace WexelExt
