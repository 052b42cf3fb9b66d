#pragma once

#include <windows.h>
#include <strmif.h>

namespace WexelExt {
namespace DXPlugin {

class CDXi;

// The audio connection types both pins of the filter accept: uncompressed audio with a full
// WAVEFORMATEX block, 8-bit or 16-bit PCM (plain or extensible) or 32-bit float, mono or stereo,
// and then whatever the processor itself accepts for that direction.
HRESULT CheckAudioMediaType(CDXi &processor, PIN_DIRECTION direction, const AM_MEDIA_TYPE *type);

// An input type and an output type that the processor can run between: each acceptable on its
// own side, at the same sample rate.
HRESULT CheckAudioTransform(CDXi &processor, const AM_MEDIA_TYPE *input, const AM_MEDIA_TYPE *output);

} // namespace DXPlugin
} // namespace WexelExt
