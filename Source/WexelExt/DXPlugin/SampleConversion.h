#pragma once

#include <cstddef>
#include <memory>

namespace WexelExt {
namespace DXPlugin {

// The host's sample encodings: unsigned 8-bit PCM with 128 as zero, signed 16-bit PCM and 32-bit
// IEEE float, named by bits per sample.
enum class ESampleEncoding { Unsigned8, Signed16, Float32, Unsupported };

ESampleEncoding SampleEncodingOf(int bitsPerSample);
size_t BytesPerSample(ESampleEncoding encoding);

// Integer samples to float: 16-bit samples times the single-precision 1/32767, 8-bit samples less
// 128 times the single-precision 1/127; float samples are copied.
void ConvertToFloat(const void *samples, ESampleEncoding encoding, size_t count, float *out);
// Float samples to integer: each is limited to [-32768/32767, 1] or [-128/127, 1] (NaN to the
// lower end), the limited value written back into the float buffer, then scaled by 32767 or 127 in
// single precision and rounded to nearest; 8-bit adds 128. Every integer sample converted to float
// comes back unchanged. Float output is copied.
void ConvertFromFloat(float *samples, size_t count, ESampleEncoding encoding, void *out);
// True when no sample's magnitude is above 1e-10 (NaN is no signal).
bool IsSilent(const float *samples, size_t count);

// The float views of one block of the host's interleaved buffers. Each side is taken in its own
// encoding: a float side is used in place in the host's buffer, an integer side through a
// conversion buffer that only grows. When both host buffers are one (the same sample passed
// through, equal formats) input and output share one float buffer.
class CSampleConverter {
public:
    // Converts inputCount samples of the host's input (null: no input) and prepares room for
    // outputCount samples of output. False for an encoding other than 8-bit, 16-bit or float.
    bool ConvertInput(const void *inputBytes, int inputBits, size_t inputCount, void *outputBytes, int outputBits,
                      size_t outputCount, bool inPlace);
    const float *GetInput() const { return m_input; }
    float *GetOutput() const { return m_output; }
    // Writes the float output into the host's output buffer of outputBytesSize bytes, in the
    // output's own encoding, never past its end.
    void ConvertOutput(void *outputBytes, size_t outputBytesSize, int outputBits, size_t outputCount);
    // Makes room for blocks of up to inputCount and outputCount samples, so that converting them
    // takes no memory.
    void Reserve(size_t inputCount, size_t outputCount);
    // Frees the conversion buffers.
    void Free();

private:
    struct CBuffer {
        std::unique_ptr<float[]> samples;
        size_t capacity = 0;
        float *Reserve(size_t count);
    };

    CBuffer m_inputBuffer;
    CBuffer m_outputBuffer;
    const float *m_input = nullptr;
    float *m_output = nullptr;
};

} // namespace DXPlugin
} // namespace WexelExt
