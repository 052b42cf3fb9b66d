/*
 * Converts between the host's 8-bit, 16-bit or float sample buffers and the floats that the
 * processing works on. ConvertInput picks for each block where those floats are read and written:
 * straight in a host buffer that holds floats, otherwise in a member buffer. ConvertOutput comes
 * after the processing and turns the member buffer into the host's integers, relying on the output
 * pointer that ConvertInput left. Until Free, the member buffers only grow, so reserving room for
 * the largest block beforehand spares later blocks an allocation.
 */
#include "WexelExt/DXPlugin/SampleConversion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace WexelExt {
namespace DXPlugin {

namespace {

// The single-precision factors (bit patterns 0x38000100 and 0x3C010204).
constexpr float kFrom16 = 1.0f / 32767.0f;
// The positive end sets the scale: byte 255 reads as 127 / 127 = 1.0, byte 0 as -128 / 127, about
// -1.008.
constexpr float kFrom8 = 1.0f / 127.0f;

// Integer output takes the whole range of its encoding: the float sample is limited to the
// encoding's ends (the negative end lies one step past -1; NaN goes there too), scaled and rounded
// to nearest, so that every integer sample read comes back out as it went in.
constexpr float kLowest16 = -32768.0f / 32767.0f;
constexpr float kLowest8 = -128.0f / 127.0f;

float Limited(float x, float lowest) {
    if (x > 1.0f) {
        return 1.0f;
    }
    // Written as a negation to catch NaN, for which every comparison is false; x < lowest would
    // let it through to the rounding.
    if (!(x >= lowest)) {
        return lowest;
    }
    return x;
}

} // namespace

ESampleEncoding SampleEncodingOf(int bitsPerSample) {
    switch (bitsPerSample) {
    case 8:
        return ESampleEncoding::Unsigned8;
    case 16:
        return ESampleEncoding::Signed16;
    case 32:
        return ESampleEncoding::Float32;
    default:
        return ESampleEncoding::Unsupported;
    }
}

// Unsupported gives 0, so a caller that divides by the result has to rule that encoding out first,
// as ConvertOutput does.
size_t BytesPerSample(ESampleEncoding encoding) {
    switch (encoding) {
    case ESampleEncoding::Unsigned8:
        return 1;
    case ESampleEncoding::Signed16:
        return 2;
    case ESampleEncoding::Float32:
        return 4;
    default:
        return 0;
    }
}

void ConvertToFloat(const void *samples, ESampleEncoding encoding, size_t count, float *out) {
    switch (encoding) {
    case ESampleEncoding::Unsigned8: {
        const auto *in = static_cast<const uint8_t *>(samples);
        for (size_t i = 0; i < count; ++i) {
            out[i] = static_cast<float>(static_cast<int>(in[i]) - 128) * kFrom8;
        }
        break;
    }
    case ESampleEncoding::Signed16: {
        const auto *in = static_cast<const int16_t *>(samples);
        for (size_t i = 0; i < count; ++i) {
            out[i] = static_cast<float>(in[i]) * kFrom16;
        }
        break;
    }
    case ESampleEncoding::Float32:
        // Unlike memcpy, memmove allows the two ranges to overlap or be the same.
        std::memmove(out, samples, count * sizeof(float));
        break;
    default:
        break;
    }
}

// The integer cases write the limited values back into samples, so the caller's floats change too;
// Float32 is copied as it is, without limiting.
void ConvertFromFloat(float *samples, size_t count, ESampleEncoding encoding, void *out) {
    switch (encoding) {
    case ESampleEncoding::Unsigned8: {
        auto *to = static_cast<uint8_t *>(out);
        for (size_t i = 0; i < count; ++i) {
            samples[i] = Limited(samples[i], kLowest8);
            // The limits keep the result within a byte: -128 / 127 gives -128 + 128 = 0, and 1.0
            // gives 127 + 128 = 255.
            to[i] = static_cast<uint8_t>(std::lround(samples[i] * 127.0f) + 128);
        }
        break;
    }
    case ESampleEncoding::Signed16: {
        auto *to = static_cast<int16_t *>(out);
        for (size_t i = 0; i < count; ++i) {
            samples[i] = Limited(samples[i], kLowest16);
            // Halves round away from zero: 0.5 scales to 16383.5 and becomes 16384.
            to[i] = static_cast<int16_t>(std::lround(samples[i] * 32767.0f));
        }
        break;
    }
    case ESampleEncoding::Float32:
        std::memmove(out, samples, count * sizeof(float));
        break;
    default:
        break;
    }
}

bool IsSilent(const float *samples, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        // The first sample beyond the threshold on either side of zero ends the scan; a block
        // without samples is silent.
        if (static_cast<double>(std::fabs(samples[i])) > 1e-10) {
            return false;
        }
    }
    return true;
}

float *CSampleConverter::CBuffer::Reserve(size_t count) {
    // Growing does not carry the old samples over, and pointers handed out before become invalid.
    if (capacity < count) {
        samples.reset(new float[count]);
        capacity = count;
    }
    return samples.get();
}

bool CSampleConverter::ConvertInput(const void *inputBytes, int inputBits, size_t inputCount, void *outputBytes,
                                    int outputBits, size_t outputCount, bool inPlace) {
    // Cleared first, so that after a refused format ConvertOutput finds no output and does
    // nothing.
    m_input = nullptr;
    m_output = nullptr;
    const ESampleEncoding inputEncoding = SampleEncodingOf(inputBits);
    const ESampleEncoding outputEncoding = SampleEncodingOf(outputBits);
    if (inputEncoding == ESampleEncoding::Unsupported || outputEncoding == ESampleEncoding::Unsupported) {
        return false;
    }
    // One buffer can serve both sides only when their encodings match; 16-bit input with 8-bit
    // output gets separate buffers even if the host asked for in place.
    inPlace = inPlace && inputEncoding == outputEncoding;
    const bool inputIsFloat = inputEncoding == ESampleEncoding::Float32;
    const bool outputIsFloat = outputEncoding == ESampleEncoding::Float32;
    // An integer output written in place comes back from the input's float buffer, which must then
    // hold the output too (also when the block has no input).
    size_t inputRoom = !inputIsFloat && inputBytes ? inputCount : 0;
    // With 256 samples in and 512 out the room becomes 512. It has to be settled before the
    // conversion, since growing the buffer afterwards would lose the converted input.
    if (!outputIsFloat && inPlace) {
        inputRoom = std::max(inputRoom, outputCount);
    }
    float *inputBuffer = m_inputBuffer.Reserve(inputRoom);
    // Without input bytes m_input ends up null for every encoding.
    if (inputIsFloat) {
        m_input = static_cast<const float *>(inputBytes);
    } else if (inputBytes) {
        ConvertToFloat(inputBytes, inputEncoding, inputCount, inputBuffer);
        m_input = inputBuffer;
    }
    if (outputIsFloat) {
        m_output = static_cast<float *>(outputBytes);
    } else if (inPlace) {
        m_output = inputBuffer;
    } else {
        m_output = m_outputBuffer.Reserve(outputCount);
    }
    return true;
}

void CSampleConverter::ConvertOutput(void *outputBytes, size_t outputBytesSize, int outputBits, size_t outputCount) {
    const ESampleEncoding encoding = SampleEncodingOf(outputBits);
    // A float output was written by the processing itself, straight into the host's buffer.
    if (!outputBytes || !m_output || encoding == ESampleEncoding::Unsupported || encoding == ESampleEncoding::Float32) {
        return;
    }
    // The byte size caps the count: 1000 bytes of 16-bit output take 500 samples, even when
    // outputCount is 512.
    ConvertFromFloat(m_output, std::min(outputCount, outputBytesSize / BytesPerSample(encoding)), encoding,
                     outputBytes);
}

void CSampleConverter::Reserve(size_t inputCount, size_t outputCount) {
    // The input buffer doubles as the output of in-place blocks, hence the larger of the two
    // counts.
    m_inputBuffer.Reserve(std::max(inputCount, outputCount));
    m_outputBuffer.Reserve(outputCount);
}

void CSampleConverter::Free() {
    m_inputBuffer = CBuffer();
    m_outputBuffer = CBuffer();
    // The pointers may refer to the buffers just released, so they go as well.
    m_input = nullptr;
    m_output = nullptr;
}

} // namespace DXPlugin
} // namespace WexelExt
