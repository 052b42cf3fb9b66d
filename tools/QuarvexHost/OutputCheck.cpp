/*
 * Judges one rendered stream at a time, stopping at the first failure: format, then length, then
 * the time stamps of each received sample, then the values of float output. Streams that pass feed
 * the running peaks and counts, from which PeakText words its summary.
 */
#include "QuarvexHost/OutputCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace QuarvexHost {

namespace {

// The index counts interleaved values: in stereo, 7 is frame 3, channel 1.
std::string Where(int64_t sample, int channels) {
    return "frame " + std::to_string(sample / channels) + ", channel " + std::to_string(sample % channels);
}

REFERENCE_TIME TimeOf(int64_t frame, int rate) {
    // Multiplying first keeps the fraction until the one division, which rounds down: frame 1 at
    // 44100 Hz is 226.
    return static_cast<REFERENCE_TIME>(frame * 10000000 / rate);
}

} // namespace

std::string COutputCheck::PeakText() const {
    const std::string peak = "peak " + DecibelsText(m_peak);
    // The second figure would add nothing when no stream, or every stream, was held to full scale.
    if (m_fullScaleStreams == 0 || m_fullScaleStreams == m_streams) {
        return peak;
    }
    return peak + " (" + DecibelsText(m_fullScalePeak) + " in the " + std::to_string(m_fullScaleStreams) +
           " runs held to full scale)";
}

bool COutputCheck::Check(const SAudioFormat &input, int64_t frames, const SGraphOutput &output, std::string *failure) {
    const std::string context = " (" + input.Describe() + ")";
    if (!(output.format == input)) {
        *failure = "the output is " + output.format.Describe() + " for an input of " + input.Describe();
        return false;
    }
    const int64_t outFrames = static_cast<int64_t>(output.samples.size()) / input.BlockAlign();
    // The remainder is tested too, since the division drops it: at 8 bytes a frame, 8004 bytes
    // count as 1000 frames with 4 left over.
    if (outFrames < frames || output.samples.size() % input.BlockAlign() != 0) {
        *failure = std::to_string(output.samples.size()) + " bytes came out for " + std::to_string(frames) +
                   " frames in" + context;
        return false;
    }
    int64_t at = 0;
    for (const SReceivedSample &sample : output.received) {
        const int64_t count = sample.bytes / input.BlockAlign();
        if (!sample.timed) {
            // Only a sample that starts past the input's length may go untimed; its frames still
            // advance the position for the samples after it.
            if (at < frames) {
                *failure = "the output sample at frame " + std::to_string(at) + " carries no times" + context;
                return false;
            }
            at += count;
            continue;
        }
        // Both times come from the running frame position, not from the previous stamp, so
        // rounding never adds up. At 48000 Hz, 480 frames from frame 480 must be stamped 100000 ..
        // 200000.
        const REFERENCE_TIME start = TimeOf(at, input.sampleRate);
        const REFERENCE_TIME stop = TimeOf(at + count, input.sampleRate);
        // One unit of 100 ns is allowed for a filter that computes the times of its own blocks.
        if (std::llabs(sample.start - start) > 1 || std::llabs(sample.stop - stop) > 1) {
            *failure = "the output sample at frame " + std::to_string(at) + " of " + std::to_string(count) +
                       " frames is stamped " + std::to_string(sample.start) + " .. " + std::to_string(sample.stop) +
                       " instead of " + std::to_string(start) + " .. " + std::to_string(stop) + context;
            return false;
        }
        at += count;
    }
    m_frames += frames;
    m_tailFrames = std::max(m_tailFrames, outFrames - frames);
    // Other formats have no NaN, infinity or subnormal to look for, so only their peak is
    // measured.
    if (!input.isFloat) {
        CountStream(MeasureLevels(output.samples, input).peak);
        return true;
    }
    double peak = 0;
    const size_t count = output.samples.size() / sizeof(float);
    for (size_t k = 0; k < count; ++k) {
        float value;
        // Copied out because the samples are held as bytes, not as float objects.
        std::memcpy(&value, output.samples.data() + k * sizeof value, sizeof value);
        const auto sample = static_cast<int64_t>(k);
        // Comes before the ceiling test, which a NaN would pass: every comparison with it is
        // false.
        if (std::isnan(value)) {
            *failure = "NaN at " + Where(sample, input.channels) + context;
            return false;
        }
        // Needs its own test because an infinite ceiling is not exceeded by infinity.
        if (std::isinf(value)) {
            *failure = "infinity at " + Where(sample, input.channels) + context;
            return false;
        }
        if (std::fpclassify(value) == FP_SUBNORMAL) {
            char text[32];
            std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
            *failure = std::string("subnormal ") + text + " at " + Where(sample, input.channels) + context;
            return false;
        }
        if (std::fabs(value) > m_ceiling) {
            char text[32];
            std::snprintf(text, sizeof text, "%.6g", static_cast<double>(value));
            *failure = std::string(text) + (m_ceiling == 1.0 ? " beyond full scale" : " beyond the ceiling") + " at " +
                       Where(sample, input.channels) + context;
            return false;
        }
        peak = std::max(peak, static_cast<double>(std::fabs(value)));
    }
    CountStream(peak);
    return true;
}

void COutputCheck::CountStream(double peak) {
    ++m_streams;
    m_peak = std::max(m_peak, peak);
    // Ceilings below 1 count as full scale too; a stream under a higher one enters only the
    // overall peak.
    if (m_ceiling <= 1.0) {
        ++m_fullScaleStreams;
        m_fullScalePeak = std::max(m_fullScalePeak, peak);
    }
}

} // namespace QuarvexHost
