#pragma once

#include "QuarvexHost/CheckRunner.h"

#include <vector>

namespace QuarvexHost {

// Parameters moving while the plug-in streams: random values set between sub-blocks of 32 frames,
// random envelopes of every curve shape over whole runs, every parameter at its extremes and NaN
// through IMediaParams, envelopes with non-finite and out-of-range values, and long automation
// (tens of thousands of segments) with the processor time of each block reported.
class CAutomationChecks {
public:
    static std::vector<SCheck> List();

    static SCheckResult SubBlocks(const CValidationTarget &target, CValidationRandom &random);
    static SCheckResult Envelopes(const CValidationTarget &target, CValidationRandom &random);
    static SCheckResult Extremes(const CValidationTarget &target, CValidationRandom &random);
    static SCheckResult EnvelopeExtremes(const CValidationTarget &target, CValidationRandom &random);
    static SCheckResult LongAutomation(const CValidationTarget &target, CValidationRandom &random);
};

} // namespace QuarvexHost
