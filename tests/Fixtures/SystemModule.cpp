// A DLL of the framework's system services, built like the plug-in DLLs and loaded by the core
// tests: it starts the process-wide services the way a plug-in does, shuts them down when asked
// whether it can unload, and is unloaded.
#include <windows.h>

#include <thread>

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/System/Files/DataFolders.h"
#include "Wexel/Core/System/ModuleShutdown.h"
#include "Wexel/Core/System/Sync/Event.h"
#include "Wexel/Core/System/Threads/MessageLoopThread.h"
#include "Wexel/Core/System/Windowing/ObjectAdapters.h"
#include "Wexel/Core/System/Windowing/Win32ThreadInvoker.h"

namespace {

using Wexel::System::CMessageLoopThread;
using Wexel::System::CSharedMessageLoopThread;

// An adapter with a running loop thread of its own, as a widget adapter has its threaded timer,
// which the host never deleted.
class CLoopAdapter : public Wexel::GUI::IObjectAdapter {
public:
    CLoopAdapter() { Wexel::GUI::CObjectAdapters::GetInstance().Add(this); }
    ~CLoopAdapter() override { Wexel::GUI::CObjectAdapters::GetInstance().Remove(this); }
    void Detach() override { m_loop.Stop(); }

private:
    CMessageLoopThread m_loop;
};

// Lets go of the last holder of the shared loop, on the loop's own thread.
class CReleaseHolder : public Wexel::Core::ICommand {
public:
    CReleaseHolder(CSharedMessageLoopThread *holder, Wexel::System::CEvent &released)
        : m_holder(holder), m_released(released) {}
    void Execute() override {
        delete m_holder;
        m_released.Set();
    }

private:
    CSharedMessageLoopThread *m_holder;
    Wexel::System::CEvent &m_released;
};

} // namespace

// Starts the services: a live adapter with its loop thread; the shared loop, whose last holder
// lets go on the loop thread; and an invoker whose window belongs to the calling thread, torn down
// from another thread. Returns 1 when all of them started.
extern "C" __declspec(dllexport) int SystemModuleRun(HWND parent) {
    new CLoopAdapter;
    auto *holder = new CSharedMessageLoopThread;
    CMessageLoopThread *shared = holder->Acquire();
    Wexel::System::CEvent released(false);
    if (!shared || !shared->InvokeAsync(new CReleaseHolder(holder, released), true) || !released.WaitSignaled(20000))
        return 0;
    auto *invoker = new Wexel::GUI::CWin32ThreadInvoker(parent);
    if (!invoker->GetWindow())
        return 0;
    std::thread([invoker] { delete invoker; }).join();
    return 1;
}

extern "C" __declspec(dllexport) const char *SystemModuleWindowClass() {
    return Wexel::GUI::CWin32ThreadInvoker::GetWindowClassName();
}

// The module's folders as the module itself finds them: 0 its data folder, 1 its application-data
// folder for the company, 2 its documents folder for the company. The text lives until the next call.
extern "C" __declspec(dllexport) const char *SystemModuleFolder(int which, const char *company) {
    static Wexel::Core::CString folder;
    folder = which == 0   ? Wexel::System::GetModuleDataFolder()
             : which == 1 ? Wexel::System::GetUserAppDataPathOfModule(company)
                          : Wexel::System::GetUserDocumentsPathOfModule(company);
    return folder.GetCString();
}

extern "C" __declspec(dllexport) HRESULT __stdcall DllCanUnloadNow() {
    return Wexel::System::CModuleShutdown::ShutDown() ? S_OK : S_FALSE;
}
