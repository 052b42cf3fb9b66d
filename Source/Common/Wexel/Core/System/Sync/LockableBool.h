#pragma once

#include "Wexel/Core/System/Sync/CriticalSection.h"

namespace Wexel {
namespace System {

// A critical section carrying one boolean that its users read and write while they hold it.
class CLockableBool : public CCriticalSection {
public:
    bool value = true;
};

} // namespace System
} // namespace Wexel
