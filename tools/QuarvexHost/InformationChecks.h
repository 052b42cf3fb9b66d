#pragma once

#include "QuarvexHost/CheckRunner.h"

#include <vector>

namespace QuarvexHost {

// What a plug-in says of itself: its class identifier and COM identity, its pins and the formats
// they take, its parameter table through IMediaParamInfo, its latency and tail measured on an
// impulse.
class CInformationChecks {
public:
    static std::vector<SCheck> List();

    static SCheckResult Identity(const CValidationTarget &target, CValidationRandom &random);
    static SCheckResult Pins(const CValidationTarget &target, CValidationRandom &random);
    static SCheckResult Parameters(const CValidationTarget &target, CValidationRandom &random);
    static SCheckResult LatencyAndTail(const CValidationTarget &target, CValidationRandom &random);
};

} // namespace QuarvexHost
