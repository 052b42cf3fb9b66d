#pragma once

#include "QuarvexHost/CheckRunner.h"

#include <vector>

namespace QuarvexHost {

// Many instances at once: several processing on threads of their own while others create,
// connect and release instances over and over; no deadlock, handles and memory level after the
// churn, and the DLL can be unloaded once every instance is gone.
class CInstanceChecks {
public:
    static std::vector<SCheck> List();

    static SCheckResult Instances(const CValidationTarget &target, CValidationRandom &random);
    static SCheckResult Unload(const CValidationTarget &target, CValidationRandom &random);
};

} // namespace QuarvexHost
