#pragma once

#include "QuarvexHost/CheckRunner.h"

#include <vector>

namespace QuarvexHost {

// A host's state changes while the plug-in streams into a renderer that holds a sample back, as a
// renderer that plays in real time does while paused: pausing the running graph, and the flush
// that a seek sends while streaming. Neither may wait for the stream the renderer holds.
class CStreamControlChecks {
public:
    static std::vector<SCheck> List();

    static SCheckResult PauseWhileHeld(const CValidationTarget &target, CValidationRandom &random);
    static SCheckResult FlushWhileHeld(const CValidationTarget &target, CValidationRandom &random);
};

} // namespace QuarvexHost
