#pragma once

#include "Wexel/Core/Events/Disconnect.h"

namespace Wexel::DataModel {

// A link or a follower that can also be paused: while paused it keeps its connections and state
// but ignores what its sources report.
class IDisconnectAndPause : public virtual Core::IDisconnect {
public:
    virtual void Pause(bool pause) = 0;
};

} // namespace Wexel::DataModel
