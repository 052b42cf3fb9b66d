#pragma once

#include "QuarvexHost/CheckRunner.h"

#include <vector>

namespace QuarvexHost {

// Noise through the plug-in in a real graph: every sample rate, block size and encoding it takes
// with random parameter settings; then one instance reconnected at new rates and formats.
class CProcessingChecks {
public:
    static std::vector<SCheck> List();

    static SCheckResult Processing(const CValidationTarget &target, CValidationRandom &random);
    static SCheckResult Reconnection(const CValidationTarget &target, CValidationRandom &random);
};

} // namespace QuarvexHost
