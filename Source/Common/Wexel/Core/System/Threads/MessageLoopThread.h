#pragma once

#include "Wexel/Core/System/Sync/CriticalSection.h"
#include "Wexel/Core/System/Threads/MessageLoop.h"
#include "Wexel/Core/System/Threads/SingletonInstance.h"

namespace Wexel::System {

// A message loop that runs on its own thread from construction to teardown.
class CMessageLoopThread : public CMessageLoop {
public:
    CMessageLoopThread() { Start(); }
};

// The process-wide loop thread shared by its holders: it lives from the first holder's Acquire to
// the teardown of the last holder that acquired it.
using CSharedMessageLoopThread = Core::TSingletonInstance<CMessageLoopThread, CCriticalSection>;

} // namespace Wexel::System
