#include "Wexel/Audio/DSP/Streams/StreamFunctions.h"

#include "Wexel/Audio/DSP/Algorithm/Denormal.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Wexel::Audio::DSP {

namespace {

using Algorithm::FlushDenormal;

const float kZero = 0.0f;

// A source's samples as they read: a silent stream or one without samples reads as zeros.
struct CReadView {
    const float *samples;
    int32_t stride;
};

CReadView ReadView(const IAudioStream &stream) {
    if (stream.IsSilent())
        return {&kZero, 0};
    const float *samples = stream.GetConstSamples();
    if (samples == nullptr)
        return {&kZero, 0};
    return {samples, stream.GetStride()};
}

void WriteZeros(IAudioStream &stream, int32_t n) {
    float *samples = stream.GetSamples();
    if (samples == nullptr || n <= 0)
        return;
    const int32_t stride = stream.GetStride();
    if (stride == 0) {
        samples[0] = 0.0f;
    } else if (stride == 1) {
        std::memset(samples, 0, sizeof(float) * n);
    } else {
        for (int32_t k = 0; k < n; ++k)
            samples[k * stride] = 0.0f;
    }
}

const IAudioStream *LastOrNull(const CConstStreams &streams, int index) {
    const int count = streams.GetCount();
    if (count <= 0)
        return nullptr;
    return &streams.GetAt(index < count ? index : count - 1);
}

float NextGain(float gain, float step) {
    double next = static_cast<double>(gain) + static_cast<double>(step);
    if (next < 0.0)
        next = 0.0;
    else if (next > 1.0)
        next = 1.0;
    return static_cast<float>(next);
}

bool IsRampRunning(float gain) {
    return gain > 0.0f && gain < 1.0f;
}

} // namespace

void CopyStream(const IAudioStream &src, IAudioStream &dst, int32_t n) {
    if (&src == &dst)
        return;
    if (src.GetConstSamples() == dst.GetConstSamples() && src.GetStride() == dst.GetStride())
        return;
    if (n <= src.GetSamplesCount() && n == dst.GetSamplesCount() && src.IsSilent()) {
        dst.SetSilent(true);
        return;
    }
    const CReadView source = ReadView(src);
    float *target = dst.GetSamples();
    if (target == nullptr || n <= 0)
        return;
    const int32_t targetStride = dst.GetStride();
    if (targetStride == 0) {
        target[0] = source.samples[0];
    } else if (targetStride == 1 && source.stride == 1) {
        std::memmove(target, source.samples, sizeof(float) * n);
    } else {
        for (int32_t k = 0; k < n; ++k)
            target[k * targetStride] = source.samples[k * source.stride];
    }
}

void CopyStreams(const CConstStreams &src, CStreams &dst, int32_t n) {
    if (src.GetCount() <= 0)
        return;
    const int count = dst.GetCount();
    for (int i = 0; i < count; ++i)
        CopyStream(*LastOrNull(src, i), dst.GetAt(i), n);
}

void CopyStreamsAndClearRest(const CConstStreams &src, CStreams &dst, int32_t n) {
    const int count = dst.GetCount();
    const int copied = src.GetCount() < count ? src.GetCount() : count;
    for (int i = 0; i < copied; ++i)
        CopyStream(src.GetAt(i), dst.GetAt(i), n);
    for (int i = copied < 0 ? 0 : copied; i < count; ++i)
        ClearStream(dst.GetAt(i), n);
}

void ClearStream(IAudioStream &stream, int32_t n) {
    if (n == stream.GetSamplesCount())
        stream.SetSilent(true);
    else
        WriteZeros(stream, n);
}

void ClearStreamSamples(IAudioStream &stream) {
    WriteZeros(stream, stream.GetSamplesCount());
    stream.SetSilent(true);
}

void ClearStreams(CStreams &streams) {
    const int count = streams.GetCount();
    for (int i = 0; i < count; ++i)
        ClearStreamSamples(streams.GetAt(i));
}

bool IsStreamSilent(const IAudioStream &stream, float threshold) {
    if (stream.IsSilent())
        return true;
    const int32_t count = stream.GetSamplesCount();
    const float *samples = stream.GetConstSamples();
    if (count <= 0 || samples == nullptr)
        return true;
    const int32_t stride = stream.GetStride();
    if (stride == 0)
        return threshold > std::fabs(samples[0]);
    for (int32_t k = 0; k < count; ++k) {
        if (std::fabs(samples[k * stride]) > threshold)
            return false;
    }
    return true;
}

bool AreStreamsSilent(const CConstStreams &streams, float threshold) {
    const int count = streams.GetCount();
    for (int i = 0; i < count; ++i) {
        if (!IsStreamSilent(streams.GetAt(i), threshold))
            return false;
    }
    return true;
}

// Infinities and NaNs are the floats whose magnitude's bits reach those of infinity; the largest
// magnitude is taken over the block without a branch, so the loop over a plain buffer vectorises.
bool HasNonFiniteSample(const IAudioStream &stream, int32_t n) {
    const CReadView source = ReadView(stream);
    if (n <= 0 || source.samples == &kZero)
        return false;
    const int32_t count = source.stride == 0 ? 1 : n;
    const std::uint32_t kInfinityBits = 0x7F800000u;
    std::uint32_t largest = 0;
    for (int32_t k = 0; k < count; ++k) {
        std::uint32_t bits;
        std::memcpy(&bits, source.samples + static_cast<std::ptrdiff_t>(k) * source.stride, sizeof bits);
        bits &= 0x7FFFFFFFu;
        largest = bits > largest ? bits : largest;
    }
    return largest >= kInfinityBits;
}

bool HaveNonFiniteSamples(const CConstStreams &streams, int32_t n) {
    const int count = streams.GetCount();
    for (int i = 0; i < count; ++i)
        if (HasNonFiniteSample(streams.GetAt(i), n))
            return true;
    return false;
}

void CopyFiniteStream(const IAudioStream &src, IAudioStream &dst, int32_t n) {
    const CReadView source = ReadView(src);
    float *target = dst.GetSamples();
    if (target == nullptr || n <= 0)
        return;
    const int32_t stride = dst.GetStride();
    for (int32_t k = 0; k < (stride == 0 ? 1 : n); ++k) {
        const float value = source.samples[static_cast<std::ptrdiff_t>(k) * source.stride];
        target[static_cast<std::ptrdiff_t>(k) * stride] = std::isfinite(value) ? value : 0.0f;
    }
}

void AddStream(const IAudioStream &src, IAudioStream &dst, int32_t n) {
    if (src.IsSilent() || n <= 0)
        return;
    const float *source = src.GetConstSamples();
    if (source == nullptr)
        return;
    const int32_t sourceStride = src.GetStride();
    float *target = dst.GetSamples();
    if (target == nullptr)
        return;
    const int32_t targetStride = dst.GetStride();
    if (sourceStride == 1 && targetStride == 1) {
        for (int32_t k = 0; k < n; ++k)
            target[k] += source[k];
    } else {
        for (int32_t k = 0; k < n; ++k)
            target[k * targetStride] += source[k * sourceStride];
    }
}

void AddStreams(const CConstStreams &src, CStreams &dst, int32_t n) {
    if (src.GetCount() <= 0)
        return;
    const int count = dst.GetCount();
    for (int i = 0; i < count; ++i)
        AddStream(*LastOrNull(src, i), dst.GetAt(i), n);
}

void ScaleStream(IAudioStream &stream, float gain, int32_t n) {
    if (n == stream.GetSamplesCount() && stream.IsSilent())
        return;
    float *samples = stream.GetSamples();
    if (samples == nullptr || n <= 0)
        return;
    const int32_t stride = stream.GetStride();
    const int32_t count = stride == 0 ? 1 : n;
    if (gain < 1.0f) {
        // A decaying signal scaled down would sink into denormals, which cost dearly on x86.
        for (int32_t k = 0; k < count; ++k)
            samples[k * stride] = FlushDenormal(samples[k * stride] * gain);
    } else {
        for (int32_t k = 0; k < count; ++k)
            samples[k * stride] *= gain;
    }
}

void ScaleStreams(CStreams &streams, float gain, int32_t n) {
    const int count = streams.GetCount();
    for (int i = 0; i < count; ++i)
        ScaleStream(streams.GetAt(i), gain, n);
}

bool StreamsOverlap(const IAudioStream &a, const IAudioStream &b) {
    const float *aSamples = a.GetConstSamples();
    const float *bSamples = b.GetConstSamples();
    const int32_t aCount = a.GetSamplesCount();
    const int32_t bCount = b.GetSamplesCount();
    if (aSamples == nullptr || bSamples == nullptr || aCount <= 0 || bCount <= 0)
        return false;
    if (&a == &b)
        return true;
    const auto aFirst = reinterpret_cast<uintptr_t>(aSamples);
    const auto aLast = reinterpret_cast<uintptr_t>(aSamples + static_cast<intptr_t>(aCount - 1) * a.GetStride());
    const auto bFirst = reinterpret_cast<uintptr_t>(bSamples);
    const auto bLast = reinterpret_cast<uintptr_t>(bSamples + static_cast<intptr_t>(bCount - 1) * b.GetStride());
    const uintptr_t aLow = aFirst < aLast ? aFirst : aLast, aHigh = aFirst < aLast ? aLast : aFirst;
    const uintptr_t bLow = bFirst < bLast ? bFirst : bLast, bHigh = bFirst < bLast ? bLast : bFirst;
    return aLow <= bHigh && bLow <= aHigh;
}

bool StreamsShareSamples(const IAudioStream &a, const IAudioStream &b) {
    if (!StreamsOverlap(a, b))
        return false;
    const intptr_t stride = a.GetStride();
    if (&a == &b || stride <= 1 || b.GetStride() != stride)
        return true;
    const intptr_t bytes =
        reinterpret_cast<intptr_t>(b.GetConstSamples()) - reinterpret_cast<intptr_t>(a.GetConstSamples());
    // Streams that are not a whole number of floats apart share bytes, if not samples.
    if (bytes % static_cast<intptr_t>(sizeof(float)) != 0)
        return true;
    return (bytes / static_cast<intptr_t>(sizeof(float))) % stride == 0;
}

bool CrossFadeStreams(const CConstStreams &from, const CConstStreams &to, CStreams &out, int32_t n, float &gain,
                      float step, int32_t limit) {
    int channels = out.GetCount();
    if (limit >= 0 && limit < channels)
        channels = limit;
    float end = gain;
    for (int i = 0; i < channels; ++i) {
        const IAudioStream *fromStream = LastOrNull(from, i);
        const IAudioStream *toStream = LastOrNull(to, i);
        const CReadView a = fromStream ? ReadView(*fromStream) : CReadView{&kZero, 0};
        const CReadView b = toStream ? ReadView(*toStream) : CReadView{&kZero, 0};
        IAudioStream &target = out.GetAt(i);
        float *samples = target.GetSamples();
        float g = gain;
        if (samples != nullptr) {
            const int32_t stride = target.GetStride();
            for (int32_t k = 0; k < n; ++k) {
                const float x = a.samples[k * a.stride];
                samples[k * stride] = FlushDenormal((b.samples[k * b.stride] - x) * g + x);
                g = NextGain(g, step);
            }
        } else {
            for (int32_t k = 0; k < n; ++k)
                g = NextGain(g, step);
        }
        end = g;
    }
    gain = end;
    return IsRampRunning(gain);
}

bool FadeStreams(const CConstStreams &src, CStreams &out, int32_t n, float &gain, float step) {
    const int channels = out.GetCount();
    float end = gain;
    for (int i = 0; i < channels; ++i) {
        const IAudioStream *source = LastOrNull(src, i);
        const CReadView a = source ? ReadView(*source) : CReadView{&kZero, 0};
        IAudioStream &target = out.GetAt(i);
        float *samples = target.GetSamples();
        float g = gain;
        if (samples != nullptr) {
            const int32_t stride = target.GetStride();
            for (int32_t k = 0; k < n; ++k) {
                samples[k * stride] = FlushDenormal(g * a.samples[k * a.stride]);
                g = NextGain(g, step);
            }
        } else {
            for (int32_t k = 0; k < n; ++k)
                g = NextGain(g, step);
        }
        end = g;
    }
    gain = end;
    return IsRampRunning(gain);
}

} // namespace Wexel::Audio::DSP
