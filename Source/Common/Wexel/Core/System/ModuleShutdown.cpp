/*
 * Ends what the module still holds before it is unloaded. Threads that finish by themselves leave
 * their handles in one locked list, which AdoptEndingThread prunes as it adds, and ShutDown
 * empties that list, waits for each thread and reports whether unloading may go ahead.
 */
#include "Wexel/Core/System/ModuleShutdown.h"

#include <windows.h>

#include <vector>

#include "Wexel/Core/System/Sync/AutoLock.h"
#include "Wexel/Core/System/Sync/CriticalSection.h"
#include "Wexel/Core/System/Threads/MessageLoopThread.h"
#include "Wexel/Core/System/Windowing/ObjectAdapters.h"
#include "Wexel/Core/System/Windowing/Win32ThreadInvokerBase.h"
#include "Wexel/Core/System/Windowing/Win32WindowClassManager.h"

namespace Wexel::System {
namespace {

struct CEndingThreads {
    CCriticalSection lock;
    std::vector<HANDLE> threads;
};

// Never destroyed: threads may still hand over their handles while the module's statics go.
CEndingThreads &GetEndingThreads() {
    static CEndingThreads *threads = new CEndingThreads;
    return *threads;
}

} // namespace

void CModuleShutdown::AdoptEndingThread(void *thread) {
    CEndingThreads &ending = GetEndingThreads();
    Core::CAutoLock lock(&ending.lock);
    // Threads that ended meanwhile are let go here, so a long session keeps no pile of handles.
    for (auto it = ending.threads.begin(); it != ending.threads.end();) {
        // A zero timeout only asks whether the thread has ended, so adopting a handle never waits
        // for another thread.
        if (WaitForSingleObject(*it, 0) == WAIT_OBJECT_0) {
            CloseHandle(*it);
            it = ending.threads.erase(it);
        } else {
            ++it;
        }
    }
    ending.threads.push_back(static_cast<HANDLE>(thread));
}

bool CModuleShutdown::ShutDown() {
    GUI::CObjectAdapters::GetInstance().ReleaseAll();
    CEndingThreads &ending = GetEndingThreads();
    std::vector<HANDLE> threads;
    {
        Core::CAutoLock lock(&ending.lock);
        // Takes the list out under the lock and waits without it; otherwise a thread handing over
        // its handle would block on the lock while ShutDown waited.
        threads.swap(ending.threads);
    }
    for (HANDLE thread : threads) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    const bool windowsGone = GUI::CWin32ThreadInvokerBase::GetLiveWindowCount() == 0;
    // Windows does not unregister a class that still has windows.
    if (windowsGone)
        GUI::CWin32WindowClassManager::UnregisterAll();
    return windowsGone && CSharedMessageLoopThread::GetUserCount() == 0;
}

} // namespace Wexel::System
