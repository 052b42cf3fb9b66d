#pragma once

#include "Wexel/Audio/DSP/Streams/AudioStream.h"
#include "Wexel/Core/Containers/Vector.h"

#include <cstdint>

// Block operations on streams and stream vectors, run on the audio thread: they allocate nothing
// and touch only the first n samples of each channel. A silent source reads as zeros; a stream
// without samples is skipped by every writer. Where a destination vector has more channels than
// its source, the extra channels repeat the source's last one.
namespace Wexel::Audio::DSP {

using CConstStreams = Containers::IConstVector<IAudioStream>;
using CStreams = Containers::IVector<IAudioStream>;

// Nothing when src and dst are one stream or one view; a silent src of at least n samples into a
// dst of exactly n samples only flags dst silent; otherwise n samples are copied.
void CopyStream(const IAudioStream &src, IAudioStream &dst, int32_t n);
void CopyStreams(const CConstStreams &src, CStreams &dst, int32_t n);
// Channels of dst beyond src's count are cleared instead.
void CopyStreamsAndClearRest(const CConstStreams &src, CStreams &dst, int32_t n);

// Flags the stream silent when n is its whole length, else writes n zeros.
void ClearStream(IAudioStream &stream, int32_t n);
// Zeroes every sample and flags the stream silent.
void ClearStreamSamples(IAudioStream &stream);
void ClearStreams(CStreams &streams);

// True when flagged silent or when no sample's magnitude exceeds threshold; a stride-0 stream is
// silent when threshold is greater than its one sample's magnitude.
bool IsStreamSilent(const IAudioStream &stream, float threshold);
bool AreStreamsSilent(const CConstStreams &streams, float threshold);

// Whether one of the first n samples is infinite or NaN; never for a silent stream.
bool HasNonFiniteSample(const IAudioStream &stream, int32_t n);
bool HaveNonFiniteSamples(const CConstStreams &streams, int32_t n);
// What one read of the first n samples of some channels found.
struct CSamplesCheck {
    // An infinity or a NaN, in any channel.
    bool nonFinite = false;
    // In the channels checked for it, a value whose exponent bits are all zero other than +0: a
    // denormal or -0, which a flush would change.
    bool unflushed = false;
};
// Every channel for infinities and NaNs, the first flushedChannels also for values a flush
// would change; silent channels hold neither. Channels interleaved in one buffer (the views of a
// host's buffer) are read together as one run of memory.
CSamplesCheck CheckSamples(const CConstStreams &streams, int32_t n, int flushedChannels);
// dst = src over n samples, with every infinite or NaN sample written as 0 and, with flush, every
// value whose exponent bits are all zero written as +0.
void CopyFiniteStream(const IAudioStream &src, IAudioStream &dst, int32_t n, bool flush = false);

// dst += src over n samples; nothing for a silent src.
void AddStream(const IAudioStream &src, IAudioStream &dst, int32_t n);
void AddStreams(const CConstStreams &src, CStreams &dst, int32_t n);

// Multiplies n samples by gain; with a gain below 1, results that are zero or denormal are
// stored as 0. Nothing for a silent stream scaled over its whole length.
void ScaleStream(IAudioStream &stream, float gain, int32_t n);
void ScaleStreams(CStreams &streams, float gain, int32_t n);

// How many channels from first on, before last, are the interleaved views of one buffer, as a
// host's buffer is seen: s channels of stride s whose first samples lie one float apart, neither
// of them flagged silent. 1 when channel first does not start such a group. Block loops run such
// channels as one run of memory.
int InterleavedChannels(const CConstStreams &streams, int first, int last);

// Whether the memory spanned by the samples of a and b intersects.
bool StreamsOverlap(const IAudioStream &a, const IAudioStream &b);
// Whether a and b address a sample in common: as StreamsOverlap, except that two channels
// interleaved in one buffer (the same stride, offsets apart by no multiple of it) share none.
bool StreamsShareSamples(const IAudioStream &a, const IAudioStream &b);

// out = from + (to - from) * g per sample, g starting at gain and moving by step after every
// sample, kept within 0 and 1; every channel runs the same ramp. At most limit channels when
// limit is not negative. gain receives the ramp's end; the result is whether it is still running
// (strictly between 0 and 1). Both fades store results that are zero or denormal as +0: a tail
// that has decayed to tiny normal values would otherwise sink into denormals near the ramp's end.
bool CrossFadeStreams(const CConstStreams &from, const CConstStreams &to, CStreams &out, int32_t n, float &gain,
                      float step, int32_t limit = -1);
// out = g * src with the same ramp.
bool FadeStreams(const CConstStreams &src, CStreams &out, int32_t n, float &gain, float step);

} // namespace Wexel::Audio::DSP
