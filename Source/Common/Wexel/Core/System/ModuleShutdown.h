#pragma once

namespace Wexel::System {

// The explicit end of what the framework keeps for its whole module. Nothing of the framework
// starts, stops or waits for a thread from DllMain or from a static destructor, where the loader
// lock is held: a DLL built on it calls ShutDown instead, once its last object went (from
// DllCanUnloadNow), and lets the system unload it only when ShutDown allows it.
class CModuleShutdown {
public:
    // Detaches and deletes the object adapters still listed, waits for the threads of loops that
    // were deleted from their own thread, and unregisters the module's window classes. True when
    // the module may be unloaded now: no holder keeps the shared loop thread, and no invoker window
    // of the module still waits for its own thread to destroy it.
    static bool ShutDown();

    // Hands over the handle of a thread that ends by itself; ShutDown waits for it and closes it.
    static void AdoptEndingThread(void *thread);
};

} // namespace Wexel::System
