#include "WexelExt/DXPlugin/AudioMediaType.h"

#include "WexelExt/DXPlugin/DXi.h"

#include <mmreg.h>

#include <cstdint>

namespace WexelExt {
namespace DXPlugin {

namespace {

const HRESULT kAudioTypeNotAccepted = static_cast<HRESULT>(0x8004022AL);
const GUID kAudioMajorType = {0x73647561, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
const GUID kSubtypePCM = {0x00000001, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
const WORD kAudioFormatExtensible = 0xFFFE;
const WORD kExtensibleExtraBytes = sizeof(WAVEFORMATEXTENSIBLE) - sizeof(WAVEFORMATEX);
// The rates a host streams at, from telephony to the highest studio rate; outside them the DSP's
// filters and the automation's time base have nothing sound to work with.
const DWORD kLowestRate = 8000;
const DWORD kHighestRate = 384000;

const WAVEFORMATEX *WaveFormat(const AM_MEDIA_TYPE &type) {
    return reinterpret_cast<const WAVEFORMATEX *>(type.pbFormat);
}

// An extensible format names its encoding in its sub-format: integer PCM only, with no more valid
// bits than its container holds. The channel mask is not examined: the channels are processed in
// their order, whichever speakers the host names (or leaves unnamed).
bool IsSupportedExtensible(const AM_MEDIA_TYPE &type) {
    if (type.cbFormat < sizeof(WAVEFORMATEXTENSIBLE))
        return false;
    const auto &extensible = *reinterpret_cast<const WAVEFORMATEXTENSIBLE *>(type.pbFormat);
    return extensible.Format.cbSize >= kExtensibleExtraBytes && IsEqualGUID(extensible.SubFormat, kSubtypePCM) &&
           extensible.Samples.wValidBitsPerSample <= extensible.Format.wBitsPerSample;
}

bool IsSupportedEncoding(const AM_MEDIA_TYPE &type) {
    const WAVEFORMATEX &format = *WaveFormat(type);
    const bool integer = format.wBitsPerSample == 8 || format.wBitsPerSample == 16;
    switch (format.wFormatTag) {
    case WAVE_FORMAT_PCM:
        return integer;
    case kAudioFormatExtensible:
        return integer && IsSupportedExtensible(type);
    case WAVE_FORMAT_IEEE_FLOAT:
        return format.wBitsPerSample == 32;
    default:
        return false;
    }
}

// The sizes the filter reads and writes samples by must be those of the encoding: a frame of every
// channel's sample, and a second of frames at the rate.
bool HasConsistentSizes(const WAVEFORMATEX &format) {
    const DWORD blockAlign = static_cast<DWORD>(format.nChannels) * format.wBitsPerSample / 8;
    return format.nSamplesPerSec >= kLowestRate && format.nSamplesPerSec <= kHighestRate &&
           format.nBlockAlign == blockAlign &&
           static_cast<uint64_t>(format.nAvgBytesPerSec) == static_cast<uint64_t>(format.nSamplesPerSec) * blockAlign;
}

} // namespace

HRESULT CheckAudioMediaType(CDXi &processor, PIN_DIRECTION direction, const AM_MEDIA_TYPE *type) {
    if (!type)
        return E_POINTER;
    if (!IsEqualGUID(type->majortype, kAudioMajorType) || type->bTemporalCompression || !type->pbFormat ||
        type->cbFormat < sizeof(WAVEFORMATEX))
        return kAudioTypeNotAccepted;
    const WAVEFORMATEX *format = WaveFormat(*type);
    if (!IsSupportedEncoding(*type) || format->nChannels < 1 || format->nChannels > 2 || !HasConsistentSizes(*format))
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

bool IsSameAudioFormat(const WAVEFORMATEX &a, const WAVEFORMATEX &b) {
    return a.wFormatTag == b.wFormatTag && a.nChannels == b.nChannels && a.nSamplesPerSec == b.nSamplesPerSec &&
           a.nAvgBytesPerSec == b.nAvgBytesPerSec && a.nBlockAlign == b.nBlockAlign &&
           a.wBitsPerSample == b.wBitsPerSample && a.cbSize == b.cbSize;
}

bool CanChangeAudioType(PIN_DIRECTION direction, const WAVEFORMATEX &current, const AM_MEDIA_TYPE &type) {
    if (!IsEqualGUID(type.majortype, kAudioMajorType) || !type.pbFormat || type.cbFormat < sizeof(WAVEFORMATEX))
        return false;
    const WAVEFORMATEX &format = *WaveFormat(type);
    if (direction == PINDIR_OUTPUT)
        return IsSameAudioFormat(format, current);
    return format.nSamplesPerSec == current.nSamplesPerSec && format.nChannels == current.nChannels;
}

} // namespace DXPlugin
} // namespace WexelExt
