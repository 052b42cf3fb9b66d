#pragma once

#include "Platform/DirectShowBase/MediaType.h"

#include <mmreg.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace QuarvexHost {

// The audio encodings the host moves through a graph: 8-bit or 16-bit PCM, 32-bit IEEE float.
struct SAudioFormat {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    bool isFloat = false;

    int BlockAlign() const { return channels * bitsPerSample / 8; }
    bool operator==(const SAudioFormat &other) const {
        return channels == other.channels && sampleRate == other.sampleRate && bitsPerSample == other.bitsPerSample &&
               isFloat == other.isFloat;
    }
    // "16-bit PCM, stereo, 44100 Hz".
    std::string Describe() const;
};

// The audio media type of a plain WAVEFORMATEX record for the format.
DirectShowBase::CMediaType MakeAudioType(const SAudioFormat &format);
// The WAVEFORMATEX record of an audio type, or null when it has none.
const WAVEFORMATEX *WaveFormatOf(const AM_MEDIA_TYPE &type);
// The format of an audio type that the host can write (plain or extensible record); false
// otherwise, with the reason.
bool ReadAudioFormat(const AM_MEDIA_TYPE &type, SAudioFormat *format, std::string *reason);

// Peak and root-mean-square level of samples, full scale 1, over the finite samples; the samples
// that are NaN or infinite (float only) are counted apart.
struct SLevels {
    double peak = 0;
    double rms = 0;
    size_t nonFinite = 0;
};

// The levels of a stream measured block by block, as it goes by.
class CLevelMeter {
public:
    explicit CLevelMeter(const SAudioFormat &format) : m_format(format) {}
    // Whole samples of the format.
    void Add(const uint8_t *bytes, size_t byteCount);
    SLevels Levels() const;
    const SAudioFormat &Format() const { return m_format; }

private:
    SAudioFormat m_format;
    SLevels m_levels;
    double m_sum = 0;
    size_t m_count = 0;
};

SLevels MeasureLevels(const uint8_t *bytes, size_t byteCount, const SAudioFormat &format);
SLevels MeasureLevels(const std::vector<uint8_t> &bytes, const SAudioFormat &format);
// "X.XX dBFS" of a magnitude, full scale 1; "-inf dBFS" for none.
std::string DecibelsText(double magnitude);
// One sample of the encoding as a float, full scale 1 (8-bit PCM is unsigned around 128).
float DecodeSample(const uint8_t *bytes, const SAudioFormat &format);

} // namespace QuarvexHost
