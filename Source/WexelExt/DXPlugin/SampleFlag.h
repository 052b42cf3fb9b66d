#pragma once

#include <windows.h>
#include <strmif.h>

namespace WexelExt {
namespace DXPlugin {

// The host's 32-bit flag on a media sample: 0 for a sample without the flag interface.
DWORD ReadSampleFlag(IMediaSample *sample);
// Sets the flag on a sample that has the interface; does nothing on others.
void WriteSampleFlag(IMediaSample *sample, DWORD flag);

} // namespace DXPlugin
} // namespace WexelExt
