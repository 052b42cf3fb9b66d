#pragma once

#include "Wexel/Core/System/Sync/AutoLock.h"

namespace Wexel::Core {

// A holder of a process-wide instance of T shared by every holder of the same instantiation. The
// first holder to acquire creates the instance; the last acquiring holder to go deletes it (a loop
// instance may be let go on its own thread).
template <class T, class TLock> class TSingletonInstance {
public:
    TSingletonInstance() = default;
    TSingletonInstance(const TSingletonInstance &) = delete;
    TSingletonInstance &operator=(const TSingletonInstance &) = delete;

    virtual ~TSingletonInstance() {
        if (!m_acquired)
            return;
        Shared &shared = GetShared();
        T *doomed = nullptr;
        {
            Core::CAutoLock lock(&shared.lock);
            if (--shared.users == 0) {
                doomed = shared.instance;
                shared.instance = nullptr;
            }
        }
        delete doomed;
    }

    T *Acquire() {
        Shared &shared = GetShared();
        Core::CAutoLock lock(&shared.lock);
        if (!m_acquired) {
            m_acquired = true;
            if (shared.users++ == 0)
                shared.instance = CreateInstance();
        }
        return shared.instance;
    }

    // The number of holders that keep the instance.
    static int GetUserCount() {
        Shared &shared = GetShared();
        Core::CAutoLock lock(&shared.lock);
        return shared.users;
    }

protected:
    virtual T *CreateInstance() { return new T(); }

private:
    struct Shared {
        T *instance = nullptr;
        int users = 0;
        TLock lock;
    };

    static Shared &GetShared() {
        static Shared shared;
        return shared;
    }

    bool m_acquired = false;
};

} // namespace Wexel::Core
