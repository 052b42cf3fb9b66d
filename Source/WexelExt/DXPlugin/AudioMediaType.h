#pragma once

#include <windows.h>
#include <mmreg.h>
#include <strmif.h>

namespace WexelExt {
namespace DXPlugin {

class CDXi;

// The audio connection types both pins of the filter accept: uncompressed audio with a full
// WAVEFORMATEX block, 8-bit or 16-bit PCM (plain, or extensible with the PCM sub-format) or 32-bit
// float, mono or stereo, at 8000 to 384000 Hz, whose block alignment and bytes per second are those
// of its channels, bits and rate; then whatever the processor itself accepts for that direction.
HRESULT CheckAudioMediaType(CDXi &processor, PIN_DIRECTION direction, const AM_MEDIA_TYPE *type);

// An input type and an output type that the processor can run between: each acceptable on its
// own side, at the same sample rate.
HRESULT CheckAudioTransform(CDXi &processor, const AM_MEDIA_TYPE *input, const AM_MEDIA_TYPE *output);

// Two formats alike in all seven fields of the record.
bool IsSameAudioFormat(const WAVEFORMATEX &a, const WAVEFORMATEX &b);

// Whether a pin connected in the format current may take type, acceptable on its own, while
// streaming (proposed through QueryAccept, then carried by a sample). The input may change its
// encoding at the same rate and channel count: the DSP stays prepared for those, and the conversion
// buffers count samples whatever their encoding. The output keeps its format, by which reception
// sizes every delivery buffer.
bool CanChangeAudioType(PIN_DIRECTION direction, const WAVEFORMATEX &current, const AM_MEDIA_TYPE &type);

} // namespace DXPlugin
} // namespace WexelExt
