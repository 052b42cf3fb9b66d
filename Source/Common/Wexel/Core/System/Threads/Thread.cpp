#include "Wexel/Core/System/Threads/Thread.h"

#include <windows.h>

#include <cmath>

namespace Wexel::System {
namespace {

// Takes a reference on the module that contains this code, which the thread gives back with its
// very last step: the module cannot be unloaded under a thread that is still leaving it.
HMODULE ReferenceThisModule() {
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(&ReferenceThisModule), &module);
    return module;
}

} // namespace

CThread::CThread(Callback callback, void *userData, bool startNow) : m_userData(userData), m_callback(callback) {
    if (startNow)
        Start();
}

void *CThread::Start() {
    if (m_handle)
        CloseHandle(m_handle);
    // Created suspended so that the identifier is stored before the thread can ask for it.
    DWORD threadId = 0;
    HMODULE module = ReferenceThisModule();
    m_handle = CreateThread(nullptr, 0, &CThread::StartRoutine, this, CREATE_SUSPENDED, &threadId);
    m_threadId = m_handle ? threadId : 0;
    if (m_handle)
        ResumeThread(m_handle);
    else if (module)
        FreeLibrary(module);
    return m_handle;
}

unsigned long __stdcall CThread::StartRoutine(void *parameter) {
    // The object may be gone once the callback returned (a loop deleted from its own thread).
    auto *self = static_cast<CThread *>(parameter);
    const DWORD exitCode = self && self->m_callback && self->m_callback(self->m_userData) ? 1 : 0;
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&ReferenceThisModule), &module);
    FreeLibraryAndExitThread(module, exitCode);
    return exitCode;
}

bool CThread::Terminate() {
    return TerminateThread(m_handle, 0) != FALSE;
}

std::uint32_t CThread::Wait(std::uint32_t milliseconds) {
    return WaitForSingleObject(m_handle, milliseconds);
}

std::uint32_t CThread::GetThreadId() const {
    return m_threadId;
}

bool CThread::IsCurrentThread() const {
    return m_threadId != 0 && m_threadId == ::GetCurrentThreadId();
}

CThread::~CThread() {
    if (m_handle)
        CloseHandle(m_handle);
}

CCommandThread::CCommandThread(Core::ICommand *command, int ownership, bool startNow)
    : CThread(&CCommandThread::RunCommand, this, false), m_command(command, ownership) {
    if (startNow)
        Start();
}

CCommandThread::~CCommandThread() = default;

bool CCommandThread::RunCommand(void *self) {
    Core::ICommand *command = static_cast<CCommandThread *>(self)->m_command.Get();
    if (command)
        command->Execute();
    return false;
}

std::uint32_t GetCurrentThreadID() {
    return ::GetCurrentThreadId();
}

bool IsSameThread(std::uint32_t first, std::uint32_t second) {
    return first == second;
}

void WaitForThread(std::uint32_t threadId) {
    HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, threadId);
    WaitForSingleObject(thread, INFINITE);
    if (thread)
        CloseHandle(thread);
}

int NormalizedToThreadPriority(float value) {
    static const int levels[] = {
        THREAD_PRIORITY_IDLE,         THREAD_PRIORITY_LOWEST,  THREAD_PRIORITY_BELOW_NORMAL, THREAD_PRIORITY_NORMAL,
        THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST, THREAD_PRIORITY_TIME_CRITICAL};
    if (std::isnan(value) || value > 1.0f)
        value = 1.0f;
    else if (value < 0.0f)
        value = 0.0f;
    return levels[static_cast<int>(value * 6.0f)];
}

bool SetNormalizedThreadPriority(std::uint32_t threadId, float value) {
    // Some systems accept the limited right alone for a priority change, others want the full one.
    HANDLE thread = OpenThread(THREAD_SET_INFORMATION | THREAD_SET_LIMITED_INFORMATION, FALSE, threadId);
    const bool done = SetThreadPriority(thread, NormalizedToThreadPriority(value)) != FALSE;
    if (thread)
        CloseHandle(thread);
    return done;
}

} // namespace Wexel::System
