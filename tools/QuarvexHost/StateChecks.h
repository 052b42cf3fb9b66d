#pragma once

#include "QuarvexHost/CheckRunner.h"

#include <vector>

namespace QuarvexHost {

// The plug-in's state through IPersistStream and its host presets through IStaticFilterPreset:
// round trips of random settings, presets switched at random and back, thousands of damaged
// states that must be refused without harm, and states whose numbers are non-finite or far out of
// range. After a damaged or extreme state the effect itself is played: its output must hold.
class CStateChecks {
public:
    static std::vector<SCheck> List();

    static SCheckResult RoundTrip(const CValidationTarget &target, CValidationRandom &random);
    static SCheckResult Presets(const CValidationTarget &target, CValidationRandom &random);
    static SCheckResult DamagedState(const CValidationTarget &target, CValidationRandom &random);
    static SCheckResult ExtremeStates(const CValidationTarget &target, CValidationRandom &random);
};

} // namespace QuarvexHost
