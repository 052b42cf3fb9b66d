#include "Wexel/Core/System/Sync/WorkerThread.h"

#include "Wexel/Core/System/Sync/ThreadProcessorTime.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>
#include <time.h>
#endif

namespace Wexel::System {

struct CWorkerThread::CStart {
    std::shared_ptr<CWorkerThread> thread;
    std::function<void()> work;
};

#ifdef _WIN32
namespace {

// The module that contains this code; with flags 0 a reference on it is taken.
HMODULE ThisModule(DWORD flags) {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | flags, reinterpret_cast<LPCWSTR>(&ThisModule), &module);
    return module;
}

} // namespace
#endif

std::shared_ptr<CWorkerThread> CWorkerThread::Start(std::function<void()> work) {
    std::shared_ptr<CWorkerThread> thread(new CWorkerThread);
    auto *start = new CStart{thread, std::move(work)};
    std::lock_guard<std::mutex> lock(thread->m_lock);
#ifdef _WIN32
    // The system's threads, not the threads library's: the thread holds a reference on the module
    // and gives it back with its very last step, which only the system's own thread exit can do.
    HMODULE module = ThisModule(0);
    HANDLE handle = CreateThread(
        nullptr, 0,
        [](void *parameter) -> DWORD {
            ThreadMain(parameter);
            FreeLibraryAndExitThread(ThisModule(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT), 0);
            return 0;
        },
        start, 0, nullptr);
    if (!handle) {
        if (module)
            FreeLibrary(module);
        delete start;
        return nullptr;
    }
    thread->m_handle = handle;
#else
    pthread_t id;
    if (pthread_create(&id, nullptr, ThreadMain, start) != 0) {
        delete start;
        return nullptr;
    }
    clockid_t clock;
    thread->m_clock = pthread_getcpuclockid(id, &clock) == 0 ? clock : -1;
    pthread_detach(id);
#endif
    return thread;
}

CWorkerThread::~CWorkerThread() {
#ifdef _WIN32
    if (m_handle)
        CloseHandle(m_handle);
#endif
}

void *CWorkerThread::ThreadMain(void *parameter) {
    std::unique_ptr<CStart> start(static_cast<CStart *>(parameter));
    start->thread->Run(start->work);
    return nullptr;
}

void CWorkerThread::Run(std::function<void()> &work) {
    work();
    // What the work holds goes on this thread, before its end is told.
    work = nullptr;
    const std::chrono::nanoseconds time = ThreadProcessorTime();
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_processorTime = time;
        m_hasEnded = true;
    }
    m_ended.notify_all();
}

bool CWorkerThread::HasEnded() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_hasEnded;
}

bool CWorkerThread::WaitForEnd(std::chrono::nanoseconds time) const {
    std::unique_lock<std::mutex> lock(m_lock);
    return m_ended.wait_for(lock, time, [this] { return m_hasEnded; });
}

std::chrono::nanoseconds CWorkerThread::GetProcessorTime() const {
    // Under the lock the thread cannot pass its end, so it is still there to be read.
    std::lock_guard<std::mutex> lock(m_lock);
    return m_hasEnded ? m_processorTime : ReadRunningTime();
}

std::chrono::nanoseconds CWorkerThread::ReadRunningTime() const {
#ifdef _WIN32
    FILETIME created, exited, kernel, user;
    if (!m_handle || !GetThreadTimes(m_handle, &created, &exited, &kernel, &user))
        return std::chrono::nanoseconds::zero();
    const auto ticks = [](const FILETIME &time) {
        return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    return std::chrono::nanoseconds((ticks(kernel) + ticks(user)) * 100);
#else
    timespec time{};
    if (m_clock == -1 || clock_gettime(static_cast<clockid_t>(m_clock), &time) != 0)
        return std::chrono::nanoseconds::zero();
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
#endif
}

} // namespace Wexel::System
