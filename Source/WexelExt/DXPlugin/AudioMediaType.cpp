#include "WexelExt/DXPlugin/AudioMediaType.h"

#include "WexelExt/DXPlugin/DXi.h"

#include <mmreg.h>

namespace WexelExt {
namespace DXPlugin {

namespace {

const HRESULT kAudioTypeNotAccepted = static_cast<HRESULT>(0x8004022AL);
const GUID kAudioMajorType = {0x73647561, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
const WORD kAudioFormatExtensible = 0xFFFE;

bool IsSupportedEncoding(const WAVEFORMATEX &format) {
    const bool pcm = format.wFormatTag == WAVE_FORMAT_PCM || format.wFormatTag == kAudioFormatExtensible;
    const bool integer = pcm && (format.wBitsPerSample == 8 || format.wBitsPerSample == 16);
    const bool floating = format.wFormatTag == WAVE_FORMAT_IEEE_FLOAT && format.wBitsPerSample == 32;
    return integer || floating;
}

const WAVEFORMATEX *WaveFormat(const AM_MEDIA_TYPE &type) {
    return reinterpret_cast<const WAVEFORMATEX *>(type.pbFormat);
}

} // namespace

HRESULT CheckAudioMediaType(CDXi &processor, PIN_DIRECTION direction, const AM_MEDIA_TYPE *type) {
    if (!type)
        return E_POINTER;
    if (!IsEqualGUID(type->majortype, kAudioMajorType) || type->bTemporalCompression || !type->pbFormat ||
        type->cbFormat < sizeof(WAVEFORMATEX))
        return kAudioTypeNotAccepted;
    const WAVEFORMATEX *format = WaveFormat(*type);
    if (!IsSupportedEncoding(*format) || format->nChannels < 1 || format->nChannels > 2)
        return kAudioTypeNotAccepted;
    return direction == PINDIR_INPUT ? processor.IsValidInputFormat(format) : processor.IsValidOutputFormat(format);
}

HRESULT CheckAudioTransform(CDXi &processor, const AM_MEDIA_TYPE *input, const AM_MEDIA_TYPE *output) {
    if (!input || !output)
        return E_POINTER;
    HRESULT result = CheckAudioMediaType(processor, PINDIR_INPUT, input);
    if (FAILED(result))
        return result;
    result = CheckAudioMediaType(processor, PINDIR_OUTPUT, output);
    if (FAILED(result))
        return result;
    if (WaveFormat(*input)->nSamplesPerSec != WaveFormat(*output)->nSamplesPerSec)
        return kAudioTypeNotAccepted;
    return processor.IsValidTransform(WaveFormat(*input), WaveFormat(*output));
}

} // namespace DXPlugin
} // namespace WexelExt
