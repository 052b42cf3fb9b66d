/*
 * Copies, clears, mixes, scales, checks and fades blocks of samples held in streams of differing
 * strides. Sources go through ReadView or a silence test, so that a silent or bufferless stream
 * counts as zeros, and a stride of 0 stands for one repeated value. Write access clears a stream's
 * silent flag, so functions that care about silence test it before they call GetSamples. The fades
 * keep no state: the caller holds the gain and passes it in again for the next block.
 */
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

// The stride of 0 lets a loop read zeros for as long as it likes without a branch. The address of
// kZero also serves as a mark: the sample checks compare against it to skip a source that has
// nothing to test.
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
        // Only a stride of 1 may use memset; in an interleaved buffer it would wipe the
        // neighbouring channels too.
        std::memset(samples, 0, sizeof(float) * n);
    } else {
        for (int32_t k = 0; k < n; ++k)
            samples[k * stride] = 0.0f;
    }
}

// An index past the end gives the last stream, so a mono source serves every output: with one
// stream, index 1 gives stream 0. Null comes back only when there are no streams.
const IAudioStream *LastOrNull(const CConstStreams &streams, int index) {
    const int count = streams.GetCount();
    if (count <= 0)
        return nullptr;
    return &streams.GetAt(index < count ? index : count - 1);
}

// The clamp makes a ramp end on exactly 0 or 1, which IsRampRunning relies on: 0.9 plus a step of
// 0.25 gives 1, not 1.15.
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
    // Two stream objects may view the same samples, as when a block is processed in place.
    // Comparing through GetConstSamples leaves the silent flag of dst as it is.
    if (src.GetConstSamples() == dst.GetConstSamples() && src.GetStride() == dst.GetStride())
        return;
    // SetSilent affects the whole of dst, so the shortcut needs n to be its full length. With 512
    // samples in dst and n of 256, zeros are written below and the second half survives.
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
        // Source and target may overlap in one buffer, which memmove allows and memcpy does not.
        std::memmove(target, source.samples, sizeof(float) * n);
    } else if (targetStride == 1 && source.stride == 2) {
        // One channel of a stereo host buffer into a buffer of its own: with the stride known the
        // loop vectorises.
        for (int32_t k = 0; k < n; ++k)
            target[k] = source.samples[2 * k];
    } else {
        for (int32_t k = 0; k < n; ++k)
            target[k * targetStride] = source.samples[k * source.stride];
    }
}

void CopyStreams(const CConstStreams &src, CStreams &dst, int32_t n) {
    // Without a source the outputs keep their samples; CopyStreamsAndClearRest clears them
    // instead.
    if (src.GetCount() <= 0)
        return;
    const int count = dst.GetCount();
    for (int i = 0; i < count; ++i)
        CopyStream(*LastOrNull(src, i), dst.GetAt(i), n);
}

// Does not repeat the last source: one source into two outputs fills the first and clears the
// second.
void CopyStreamsAndClearRest(const CConstStreams &src, CStreams &dst, int32_t n) {
    const int count = dst.GetCount();
    const int copied = src.GetCount() < count ? src.GetCount() : count;
    for (int i = 0; i < copied; ++i)
        CopyStream(src.GetAt(i), dst.GetAt(i), n);
    for (int i = copied < 0 ? 0 : copied; i < count; ++i)
        ClearStream(dst.GetAt(i), n);
}

// Flagging the stream silent is right only when n covers all of it; a shorter n zeroes the first n
// samples and leaves the rest.
void ClearStream(IAudioStream &stream, int32_t n) {
    if (n == stream.GetSamplesCount())
        stream.SetSilent(true);
    else
        WriteZeros(stream, n);
}

void ClearStreamSamples(IAudioStream &stream) {
    stream.ClearSamples();
}

void ClearStreams(CStreams &streams) {
    const int count = streams.GetCount();
    for (int i = 0; i < count; ++i)
        ClearStreamSamples(streams.GetAt(i));
}

bool IsStreamSilent(const IAudioStream &stream, float threshold) {
    if (stream.IsSilent())
        return true;
    // The scan covers the stream's whole length, not a block length, and stops at the first sample
    // above the threshold.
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

namespace {

// Infinities and NaNs are the floats whose exponent bits are all ones, denormals and zeros those
// whose exponent bits are all zero. Both tests are masks and compares ORed over the run without a
// branch, so that the loop over a plain buffer vectorises.
constexpr std::uint32_t kExponentBits = 0x7F800000u;

struct CRunCheck {
    std::uint32_t nonFinite = 0;
    std::uint32_t unflushed = 0;
};

CRunCheck CheckRun(const float *samples, std::ptrdiff_t count, std::ptrdiff_t stride) {
    CRunCheck check;
    if (stride == 1) {
        for (std::ptrdiff_t k = 0; k < count; ++k) {
            std::uint32_t bits;
            std::memcpy(&bits, samples + k, sizeof bits);
            const std::uint32_t exponent = bits & kExponentBits;
            check.nonFinite |= exponent == kExponentBits;
            // Any nonzero pattern with a zero exponent counts, so negative zero (0x80000000) is
            // reported as unflushed along with the denormals.
            check.unflushed |= (exponent == 0) & (bits != 0);
        }
        return check;
    }
    for (std::ptrdiff_t k = 0; k < count; ++k) {
        std::uint32_t bits;
        std::memcpy(&bits, samples + k * stride, sizeof bits);
        const std::uint32_t exponent = bits & kExponentBits;
        check.nonFinite |= exponent == kExponentBits;
        check.unflushed |= (exponent == 0) & (bits != 0);
    }
    return check;
}

} // namespace

// Tells whether the streams from first on are the neighbouring channels of one interleaved buffer,
// so that n frames can be read as one run of n * stride floats. Returns the number of channels in
// the group, or 1 when the stream has to be read alone. With stride 2, stream 1 must start one
// float after stream 0.
int InterleavedChannels(const CConstStreams &streams, int first, int last) {
    const IAudioStream &lead = streams.GetAt(first);
    const int32_t stride = lead.GetStride();
    // The group must fit below last: two streams out of an eight-channel buffer are read singly,
    // since the floats between them belong to other channels.
    if (stride < 2 || first + stride > last || lead.IsSilent())
        return 1;
    const float *base = lead.GetConstSamples();
    if (base == nullptr)
        return 1;
    for (int j = 1; j < stride; ++j) {
        const IAudioStream &other = streams.GetAt(first + j);
        // A silent stream reads as zeros whatever its memory holds, so it must not be read as part
        // of a raw run.
        if (other.IsSilent() || other.GetStride() != stride || other.GetConstSamples() != base + j)
            return 1;
    }
    return stride;
}

bool HasNonFiniteSample(const IAudioStream &stream, int32_t n) {
    const CReadView source = ReadView(stream);
    if (n <= 0 || source.samples == &kZero)
        return false;
    // A stride of 0 repeats one value, so testing it once is enough.
    return CheckRun(source.samples, source.stride == 0 ? 1 : n, source.stride).nonFinite != 0;
}

bool HaveNonFiniteSamples(const CConstStreams &streams, int32_t n) {
    // With 0 flushed channels the denormal result stays false, and only the non-finite one is
    // used.
    return CheckSamples(streams, n, 0).nonFinite;
}

CSamplesCheck CheckSamples(const CConstStreams &streams, int32_t n, int flushedChannels) {
    CSamplesCheck result;
    if (n <= 0)
        return result;
    const int count = streams.GetCount();
    for (int i = 0; i < count;) {
        // A group is read together only when it lies wholly on one side of the flushed channels.
        const bool flushed = i < flushedChannels;
        // Passing flushedChannels as the end keeps a group from crossing it. For a stereo buffer
        // with one flushed channel, a group of 2 does not fit below 1, so both channels are read
        // singly with stride 2.
        const int group = InterleavedChannels(streams, i, flushed && flushedChannels < count ? flushedChannels : count);
        CRunCheck check;
        if (group > 1) {
            // Widened before multiplying, since frames times channels may exceed 32 bits.
            check = CheckRun(streams.GetAt(i).GetConstSamples(), static_cast<std::ptrdiff_t>(n) * group, 1);
        } else {
            const CReadView source = ReadView(streams.GetAt(i));
            if (source.samples != &kZero)
                check = CheckRun(source.samples, source.stride == 0 ? 1 : n, source.stride);
        }
        result.nonFinite = result.nonFinite || check.nonFinite != 0;
        result.unflushed = result.unflushed || (flushed && check.unflushed != 0);
        i += group;
    }
    return result;
}

void CopyFiniteStream(const IAudioStream &src, IAudioStream &dst, int32_t n, bool flush) {
    // Taken before dst.GetSamples, which would clear the silent flag if both are the same stream.
    // Each value is also read before its place is written, so copying a stream onto itself works.
    const CReadView source = ReadView(src);
    float *target = dst.GetSamples();
    if (target == nullptr || n <= 0)
        return;
    const int32_t stride = dst.GetStride();
    // Without flush both comparisons below test for the same exponent, and only infinities and
    // NaNs become 0. With flush a zero exponent matches too, which turns denormals and negative
    // zero into plain 0.
    const std::uint32_t zeroedExponent = flush ? 0u : kExponentBits;
    for (int32_t k = 0; k < (stride == 0 ? 1 : n); ++k) {
        const float value = source.samples[static_cast<std::ptrdiff_t>(k) * source.stride];
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        const std::uint32_t exponent = bits & kExponentBits;
        target[static_cast<std::ptrdiff_t>(k) * stride] =
            exponent == kExponentBits || exponent == zeroedExponent ? 0.0f : value;
    }
}

void AddStream(const IAudioStream &src, IAudioStream &dst, int32_t n) {
    // Returning before dst.GetSamples leaves a silent dst flagged silent when there is nothing to
    // add.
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
    // Past this test LastOrNull cannot return null, so the loop may dereference it.
    if (src.GetCount() <= 0)
        return;
    const int count = dst.GetCount();
    for (int i = 0; i < count; ++i)
        AddStream(*LastOrNull(src, i), dst.GetAt(i), n);
}

void ScaleStream(IAudioStream &stream, float gain, int32_t n) {
    // Scaled silence is still silence, and returning here keeps the flag that GetSamples would
    // clear.
    if (n == stream.GetSamplesCount() && stream.IsSilent())
        return;
    float *samples = stream.GetSamples();
    if (samples == nullptr || n <= 0)
        return;
    const int32_t stride = stream.GetStride();
    // A repeated value must be scaled once: with a gain of 0.5 and n of 4, a full loop would leave
    // 0.0625 of it instead of 0.5.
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

// Compares the address ranges from first to last sample over the full lengths of both streams. Two
// channels of one interleaved buffer therefore overlap although they have no sample in common;
// StreamsShareSamples tells these cases apart.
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
    // Ordering the ends lets a negative stride work. The high end is the address of the last
    // sample itself, hence the <= in the test.
    const uintptr_t aLow = aFirst < aLast ? aFirst : aLast, aHigh = aFirst < aLast ? aLast : aFirst;
    const uintptr_t bLow = bFirst < bLast ? bFirst : bLast, bHigh = bFirst < bLast ? bLast : bFirst;
    return aLow <= bHigh && bLow <= aHigh;
}

bool StreamsShareSamples(const IAudioStream &a, const IAudioStream &b) {
    if (!StreamsOverlap(a, b))
        return false;
    const intptr_t stride = a.GetStride();
    // Overlapping streams with different strides are reported as sharing without a closer look, so
    // true can mean only that sharing was not ruled out.
    if (&a == &b || stride <= 1 || b.GetStride() != stride)
        return true;
    const intptr_t bytes =
        reinterpret_cast<intptr_t>(b.GetConstSamples()) - reinterpret_cast<intptr_t>(a.GetConstSamples());
    // Streams that are not a whole number of floats apart share bytes, if not samples.
    if (bytes % static_cast<intptr_t>(sizeof(float)) != 0)
        return true;
    // With equal strides, samples coincide only when the starts are a whole number of strides
    // apart. At stride 2, channels one float apart share nothing, while starts four floats apart
    // do.
    return (bytes / static_cast<intptr_t>(sizeof(float))) % stride == 0;
}

// Gain 0 gives from and gain 1 gives to, and a missing side counts as zeros. Each sample uses the
// gain before it steps: from 0.5 with a step of 0.25 the samples get 0.5, 0.75, 1 and then stay at
// 1. A negative limit means all outputs; outputs from limit on are not touched. A source repeated
// over several outputs must not be one of the earlier outputs, or later channels would read the
// faded result.
bool CrossFadeStreams(const CConstStreams &from, const CConstStreams &to, CStreams &out, int32_t n, float &gain,
                      float step, int32_t limit) {
    int channels = out.GetCount();
    if (limit >= 0 && limit < channels)
        channels = limit;
    float end = gain;
    for (int i = 0; i < channels; ++i) {
        const IAudioStream *fromStream = LastOrNull(from, i);
        const IAudioStream *toStream = LastOrNull(to, i);
        // Both views are taken before target.GetSamples, so a silent source that is also the
        // target is still seen as silent.
        const CReadView a = fromStream ? ReadView(*fromStream) : CReadView{&kZero, 0};
        const CReadView b = toStream ? ReadView(*toStream) : CReadView{&kZero, 0};
        IAudioStream &target = out.GetAt(i);
        float *samples = target.GetSamples();
        // Each channel starts again from the caller's gain, so all of them follow the same ramp.
        // The caller's variable is set only after the last channel, and with no channels it does
        // not move.
        float g = gain;
        if (samples != nullptr) {
            const int32_t stride = target.GetStride();
            for (int32_t k = 0; k < n; ++k) {
                const float x = a.samples[k * a.stride];
                samples[k * stride] = FlushDenormal((b.samples[k * b.stride] - x) * g + x);
                g = NextGain(g, step);
            }
        } else {
            // The ramp runs on without a buffer, because the last channel's end value becomes the
            // gain of the next block.
            for (int32_t k = 0; k < n; ++k)
                g = NextGain(g, step);
        }
        end = g;
    }
    gain = end;
    return IsRampRunning(gain);
}

// Ramps one set of streams towards silence or full level, with the same gain handling as
// CrossFadeStreams. From gain 1 with a step of -0.25, four samples are scaled by 1, 0.75, 0.5 and
// 0.25; the gain ends at 0 and the result is false. A gain resting at 0 or 1 also gives false when
// n is 0, whatever the step.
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
