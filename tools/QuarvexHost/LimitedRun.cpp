/*
 * Switches the target's limiter on when it names one, plays noise through the filter in a graph
 * and has the output checked under the matching ceiling.
 */
#include "QuarvexHost/LimitedRun.h"

#include "QuarvexHost/GraphRunner.h"
#include "QuarvexHost/TestSignals.h"

namespace QuarvexHost {

bool CLimitedRun::Run(const CValidationTarget &target, IBaseFilter *filter, CPluginParameters &parameters,
                      const SAudioFormat &format, int64_t frames, int framesPerBlock, CValidationRandom &random,
                      COutputCheck &check, std::string *error, TBeforeBlock beforeBlock) {
    const bool limited = !target.Limiter().empty();
    if (limited && !target.SetLimiterOn(parameters, error)) {
        return false;
    }
    // Must come before Check, which holds float samples to the ceiling in force; it stays set on
    // the caller's object afterwards.
    check.SetCeiling(target.Ceiling(limited));
    const std::vector<uint8_t> noise = CTestSignals::Noise(format, frames, CTestSignals::kNoiseLevel, random);
    CGraphRunner runner = CValidationTarget::Runner(framesPerBlock);
    runner.SetBeforeBlock(std::move(beforeBlock));
    SGraphOutput output;
    // The output is checked only if the graph ran; either failure gets the format put before its
    // reason.
    if (!runner.Run(filter, format, noise, &output, error) || !check.Check(format, frames, output, error)) {
        *error = format.Describe() + (limited ? ", \"" + target.Limiter() + "\" on: " : ": ") + *error;
        return false;
    }
    return true;
}

} // namespace QuarvexHost
