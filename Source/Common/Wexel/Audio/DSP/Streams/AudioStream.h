#pragma once

#include <cstdint>

namespace Wexel::Audio::DSP {

// One channel of single-precision samples seen with a stride: sample k lies k * stride floats
// after the first. Stride 1 is an owned buffer, the channel count a view of interleaved audio,
// 0 a stream that repeats one value. A stream flagged silent reads as zeros to every reader.
class IAudioStream {
public:
    // Write access; clears the silent flag, since the caller is about to write.
    virtual float *GetSamples() = 0;
    virtual const float *GetConstSamples() const = 0;
    virtual int32_t GetSamplesCount() const = 0;
    virtual int32_t GetStride() const = 0;
    virtual bool IsSilent() const = 0;
    virtual void SetSilent(bool silent) = 0;
    virtual ~IAudioStream() = default;
};

} // namespace Wexel::Audio::DSP
