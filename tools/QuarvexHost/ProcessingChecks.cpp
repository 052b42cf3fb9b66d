/*
 * Plays noise through a plug-in at random settings and checks what comes out. Both checks go
 * through RunNoise, which applies settings, works out the ceiling for them, runs the graph and
 * hands the output to a COutputCheck. Processing makes a new instance for each pair of rate and
 * encoding and runs the block sizes on it, while Reconnection keeps one instance through a series
 * of formats. Settings, formats and noise draw on the same random source, so changing the order of
 * the draws changes the runs that follow.
 */
#include "QuarvexHost/ProcessingChecks.h"

#include "QuarvexHost/GraphRunner.h"
#include "QuarvexHost/OutputCheck.h"
#include "QuarvexHost/PluginParameters.h"
#include "QuarvexHost/RandomSettings.h"
#include "QuarvexHost/TestSignals.h"

#include <algorithm>
#include <cstdio>

namespace QuarvexHost {

namespace {

// Frames of a run: three blocks and an odd remainder at least, so that the last block is partial.
// A full run plays a quarter of a second, but at most 2048 blocks: in blocks of one frame each
// frame costs the graph a sample of its own.
int64_t RunFrames(const CValidationTarget &target, const SAudioFormat &format, int block) {
    // With blocks of 512 this is 1543 frames, which outweighs the 1500 of a quick run. A full run
    // at 48000 Hz wants 12000 frames, but blocks of one frame bring that down to 2055.
    const int64_t least = 3 * static_cast<int64_t>(block) + 7;
    const int64_t wanted =
        target.Quick() ? 1500 : std::min<int64_t>(format.sampleRate / 4, 2048 * static_cast<int64_t>(block) + 7);
    return std::max(least, wanted);
}

std::string Figure(int runs, const COutputCheck &check) {
    char text[160];
    std::snprintf(text, sizeof text, "%d runs, %.2f M frames, %s, tails of %lld frames kept", runs,
                  check.Frames() / 1e6, check.PeakText().c_str(), static_cast<long long>(check.TailFrames()));
    return text;
}

// One run of noise at random settings through the filter; false with the failure.
bool RunNoise(IBaseFilter *filter, CPluginParameters &parameters, const CValidationTarget &target,
              const SAudioFormat &format, int block, CValidationRandom &random, COutputCheck &check,
              std::string *failure) {
    // Stays empty when the plug-in has no media parameters; LimiterOn is then asked with no
    // values.
    std::vector<double> values;
    if (parameters.HasMediaParams() && !CRandomSettings::Apply(parameters, random, failure, &values)) {
        return false;
    }
    const bool limited = target.LimiterOn(parameters.Infos(), values);
    // The ceiling depends on the settings just drawn, so it is set anew before each Check.
    check.SetCeiling(target.Ceiling(limited));
    const int64_t frames = RunFrames(target, format, block);
    const std::vector<uint8_t> noise = CTestSignals::Noise(format, frames, CTestSignals::kNoiseLevel, random);
    SGraphOutput output;
    const CGraphRunner runner = CValidationTarget::Runner(block);
    // The runner's message gets the format and block size in front; after a failed output check
    // the block size and limiter state are added behind instead.
    if (!runner.Run(filter, format, noise, &output, failure)) {
        *failure = format.Describe() + " in blocks of " + std::to_string(block) + ": " + *failure;
        return false;
    }
    if (!check.Check(format, frames, output, failure)) {
        *failure += " in blocks of " + std::to_string(block) + (limited ? ", \"" + target.Limiter() + "\" on" : "");
        return false;
    }
    return true;
}

} // namespace

// Pairs each check's name with the function that carries it out.
std::vector<SCheck> CProcessingChecks::List() {
    return {{"processing", Processing}, {"reconnection", Reconnection}};
}

SCheckResult CProcessingChecks::Processing(const CValidationTarget &target, CValidationRandom &random) {
    std::string error;
    // One check object serves all the runs, and Figure reads the frames, peak and tail from it at
    // the end.
    COutputCheck check(target.Ceiling());
    int runs = 0;
    int refused = 0;
    for (const int rate : kValidationRates) {
        // Taken by value because the sample rate is written into the copy; the table entry stays
        // as it is.
        for (SAudioFormat format : kValidationEncodings) {
            format.sampleRate = rate;
            TFilter filter(target.Create(&error));
            // Declared after the filter, so it is destroyed first and gives up its interfaces
            // before the filter reference goes.
            CPluginParameters parameters;
            if (!filter || !parameters.Open(filter.get(), &error)) {
                return SCheckResult::Fail(error);
            }
            TReference<IPin> input(FindPin(filter.get(), PINDIR_INPUT));
            const DirectShowBase::CMediaType type = MakeAudioType(format);
            // Only S_OK counts as acceptance: S_FALSE is a success code but means refusal. A
            // filter with no input pin is counted as refusing too.
            if (!input || input->QueryAccept(&type) != S_OK) {
                ++refused;
                continue;
            }
            for (const int block : kValidationBlocks) {
                if (!RunNoise(filter.get(), parameters, target, format, block, random, check, &error)) {
                    return SCheckResult::Fail(error);
                }
                ++runs;
            }
        }
    }
    // Without this, a plug-in that refused every format would pass with nothing tested.
    if (runs == 0) {
        return SCheckResult::Fail("the plug-in takes none of the formats");
    }
    return SCheckResult::Pass(Figure(runs, check) + ", " + std::to_string(refused) + " formats refused");
}

SCheckResult CProcessingChecks::Reconnection(const CValidationTarget &target, CValidationRandom &random) {
    std::string error;
    TFilter filter(target.Create(&error));
    CPluginParameters parameters;
    if (!filter || !parameters.Open(filter.get(), &error)) {
        return SCheckResult::Fail(error);
    }
    // The formats are asked for once, from the same instance that is then reconnected.
    const std::vector<SAudioFormat> accepted = target.AcceptedFormats(filter.get());
    if (accepted.empty()) {
        return SCheckResult::Fail("the plug-in takes none of the formats");
    }
    COutputCheck check(target.Ceiling());
    const int count = target.Quick() ? 6 : 24;
    SAudioFormat previous;
    for (int k = 0; k < count; ++k) {
        // Each connection differs from the one before in rate or encoding, where the plug-in allows.
        SAudioFormat format = accepted[random.Index(accepted.size())];
        // The redraws are limited to eight because a plug-in with a single accepted format can
        // never offer a different one; the same format is then used again.
        for (int attempt = 0; attempt < 8 && format == previous; ++attempt) {
            format = accepted[random.Index(accepted.size())];
        }
        const int block = kValidationBlocks[random.Index(std::size(kValidationBlocks))];
        if (!RunNoise(filter.get(), parameters, target, format, block, random, check, &error)) {
            // Names the format before as well, since a failure may come from state left by that
            // connection. The number counts from one, so k = 0 reads "connection 1 (after none)".
            return SCheckResult::Fail("connection " + std::to_string(k + 1) + " (after " +
                                      (k ? previous.Describe() : std::string("none")) + "): " + error);
        }
        previous = format;
    }
    return SCheckResult::Pass(std::to_string(count) + " connections of one instance, " + Figure(count, check));
}

} // namespace QuarvexHost
