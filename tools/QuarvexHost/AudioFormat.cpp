/*
 * Translates between the host's small format description and DirectShow media types, and measures
 * the loudness of raw sample bytes. A type is built as a plain WAVEFORMATEX record, and one coming
 * from a filter is first checked for a usable record, then narrowed to the few encodings the
 * sample decoders can read. The level code picks one decoder for a block and adds to a running
 * peak, sum of squares and counts, from which the root mean square is worked out on request.
 */
#include "QuarvexHost/AudioFormat.h"

#include <ks.h>
#include <ksmedia.h>
#include <uuids.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace QuarvexHost {

std::string SAudioFormat::Describe() const {
    return std::to_string(bitsPerSample) + "-bit " + (isFloat ? "float" : "PCM") + ", " +
           (channels == 1   ? "mono"
            : channels == 2 ? "stereo"
                            : std::to_string(channels) + " channels") +
           ", " + std::to_string(sampleRate) + " Hz";
}

// The sizes derive from the three basic fields: 16-bit stereo at 44100 Hz gives 4 bytes a frame
// and 176400 bytes a second. ReadAudioFormat compares the block alignment with the same product,
// so the two must stay in step.
DirectShowBase::CMediaType MakeAudioType(const SAudioFormat &format) {
    DirectShowBase::CMediaType type(MEDIATYPE_Audio);
    type.SetSubtype(format.isFloat ? MEDIASUBTYPE_IEEE_FLOAT : MEDIASUBTYPE_PCM);
    type.SetFormatType(FORMAT_WaveFormatEx);
    WAVEFORMATEX record{};
    record.wFormatTag = format.isFloat ? WAVE_FORMAT_IEEE_FLOAT : WAVE_FORMAT_PCM;
    record.nChannels = static_cast<WORD>(format.channels);
    record.nSamplesPerSec = static_cast<DWORD>(format.sampleRate);
    record.wBitsPerSample = static_cast<WORD>(format.bitsPerSample);
    record.nBlockAlign = static_cast<WORD>(format.BlockAlign());
    record.nAvgBytesPerSec = record.nSamplesPerSec * record.nBlockAlign;
    type.SetFormat(reinterpret_cast<const BYTE *>(&record), sizeof record);
    type.SetSampleSize(record.nBlockAlign);
    return type;
}

const WAVEFORMATEX *WaveFormatOf(const AM_MEDIA_TYPE &type) {
    // Some filters give 16-byte PCMWAVEFORMAT records: the fields read here are all inside them.
    if (!IsEqualGUID(type.majortype, MEDIATYPE_Audio) || !type.pbFormat || type.cbFormat < 16) {
        // A caller gets a pointer into the type's own format block, valid as long as that block
        // is. With a 16-byte record cbSize lies past the end, so cbFormat has to be checked before
        // reading beyond wBitsPerSample.
        return nullptr;
    }
    return reinterpret_cast<const WAVEFORMATEX *>(type.pbFormat);
}

// The format is written on success alone and the reason on failure alone, so a caller's format
// keeps its old value when the type is refused.
bool ReadAudioFormat(const AM_MEDIA_TYPE &type, SAudioFormat *format, std::string *reason) {
    const WAVEFORMATEX *record = WaveFormatOf(type);
    if (!record) {
        *reason = "not an audio type with a wave format record";
        return false;
    }
    WORD tag = record->wFormatTag;
    if (tag == WAVE_FORMAT_EXTENSIBLE) {
        // The length is checked before the cast, since SubFormat lies beyond the end of a plain
        // record.
        if (type.cbFormat < sizeof(WAVEFORMATEXTENSIBLE)) {
            *reason = "extensible format record too short";
            return false;
        }
        const auto *extensible = reinterpret_cast<const WAVEFORMATEXTENSIBLE *>(type.pbFormat);
        // The sub-format identifier starts with the plain format tag.
        tag = static_cast<WORD>(extensible->SubFormat.Data1);
    }
    const bool isFloat = tag == WAVE_FORMAT_IEEE_FLOAT;
    const int bits = record->wBitsPerSample;
    if ((tag != WAVE_FORMAT_PCM && !isFloat) || (isFloat && bits != 32) || (!isFloat && bits != 8 && bits != 16)) {
        *reason = "format tag " + std::to_string(tag) + " with " + std::to_string(bits) +
                  " bits (8-bit or 16-bit PCM or 32-bit float only)";
        return false;
    }
    if (record->nChannels < 1 || record->nChannels > 2) {
        *reason = std::to_string(record->nChannels) + " channels (mono or stereo only)";
        return false;
    }
    // For 16-bit stereo the alignment must be 2 * 16 / 8 = 4. A record with another value would
    // make frame counts disagree with the sample size used for decoding.
    if (record->nSamplesPerSec == 0 || record->nBlockAlign != record->nChannels * bits / 8) {
        *reason = "inconsistent format record";
        return false;
    }
    format->channels = record->nChannels;
    format->sampleRate = static_cast<int>(record->nSamplesPerSec);
    format->bitsPerSample = bits;
    format->isFloat = isFloat;
    return true;
}

namespace {

// One sample of each encoding as a float, full scale 1.
float DecodeFloat(const uint8_t *bytes) {
    float value;
    // Copying the bytes avoids a float read through a pointer that may not be aligned for it.
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

float DecodePCM8(const uint8_t *bytes) {
    // Dividing by 127 puts 255 at exactly 1 and 128 at 0, while 0 comes out at about -1.008,
    // slightly beyond full scale.
    return static_cast<float>(static_cast<int>(bytes[0]) - 128) * (1.0f / 127.0f);
}

float DecodePCM16(const uint8_t *bytes) {
    // The low byte comes first. The cast to int16_t restores the sign: bytes 00 80 give 0x8000,
    // which is -32768 and so just below -1.
    return static_cast<float>(static_cast<int16_t>(bytes[0] | (bytes[1] << 8))) * (1.0f / 32767.0f);
}

// The levels of whole samples added to running figures, one decoding chosen for the block: the sum
// of squares is taken sample by sample in order, so that a stream measured in blocks of any size
// gives the same figures as measured whole.
template <float (*Decode)(const uint8_t *)>
void AddLevels(const uint8_t *bytes, size_t count, size_t size, SLevels &levels, double &sum) {
    double peak = levels.peak;
    double squares = sum;
    size_t nonFinite = levels.nonFinite;
    for (size_t k = 0; k < count; ++k) {
        const double value = Decode(bytes + k * size);
        // One NaN in the sum would turn the root mean square of the whole stream into NaN, so such
        // samples are counted and left out of both figures.
        if (!std::isfinite(value)) {
            ++nonFinite;
            continue;
        }
        peak = std::max(peak, std::fabs(value));
        squares += value * value;
    }
    levels.peak = peak;
    levels.nonFinite = nonFinite;
    sum = squares;
}

} // namespace

float DecodeSample(const uint8_t *bytes, const SAudioFormat &format) {
    if (format.isFloat) {
        return DecodeFloat(bytes);
    }
    return format.bitsPerSample == 8 ? DecodePCM8(bytes) : DecodePCM16(bytes);
}

std::string DecibelsText(double magnitude) {
    if (magnitude <= 0) {
        return "-inf dBFS";
    }
    char text[40];
    // The factor 20 is for amplitudes: a magnitude of 0.5 gives -6.02 dBFS. Zero is handled above
    // because its logarithm is not finite.
    std::snprintf(text, sizeof text, "%.2f dBFS", 20 * std::log10(magnitude));
    return text;
}

void CLevelMeter::Add(const uint8_t *bytes, size_t byteCount) {
    const size_t size = static_cast<size_t>(m_format.bitsPerSample / 8);
    // Bytes after the last whole sample are dropped and not kept for the next call, so a block
    // must not end inside a sample. A format without a sample size counts as no samples instead of
    // dividing by zero.
    const size_t count = size ? byteCount / size : 0;
    if (m_format.isFloat) {
        AddLevels<DecodeFloat>(bytes, count, size, m_levels, m_sum);
    } else if (m_format.bitsPerSample == 8) {
        AddLevels<DecodePCM8>(bytes, count, size, m_levels, m_sum);
    } else {
        AddLevels<DecodePCM16>(bytes, count, size, m_levels, m_sum);
    }
    // This count includes the non-finite samples; Levels takes them off again.
    m_count += count;
}

SLevels CLevelMeter::Levels() const {
    SLevels levels = m_levels;
    // Samples 1, -1 and NaN leave a sum of 2 over 3 - 1 = 2 samples, so the level is 1. With no
    // finite sample it stays 0. Working on a copy lets the meter go on adding afterwards.
    if (m_count > levels.nonFinite) {
        levels.rms = std::sqrt(m_sum / static_cast<double>(m_count - levels.nonFinite));
    }
    return levels;
}

SLevels MeasureLevels(const uint8_t *bytes, size_t byteCount, const SAudioFormat &format) {
    CLevelMeter meter(format);
    meter.Add(bytes, byteCount);
    return meter.Levels();
}

SLevels MeasureLevels(const std::vector<uint8_t> &bytes, const SAudioFormat &format) {
    return MeasureLevels(bytes.data(), bytes.size(), format);
}

} // namespace QuarvexHost
