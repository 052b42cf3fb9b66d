#pragma once

#include <list>

#include "Wexel/Core/System/Sync/CriticalSection.h"
#include "Wexel/Core/System/Windowing/ObjectAdapter.h"

namespace Wexel::GUI {

// The list of live object adapters. Adapters that the host never destroyed are detached and
// deleted, in the order they were added, when a list goes; the process-wide list releases them
// when the module shuts down (CModuleShutdown), never in a static destructor.
class CObjectAdapters {
public:
    CObjectAdapters() = default;
    CObjectAdapters(const CObjectAdapters &) = delete;
    CObjectAdapters &operator=(const CObjectAdapters &) = delete;
    ~CObjectAdapters();

    static CObjectAdapters &GetInstance();

    void Add(IObjectAdapter *adapter);
    // Removes every entry of the adapter.
    void Remove(IObjectAdapter *adapter);
    // Detaches and deletes every adapter still listed; an adapter may remove itself meanwhile.
    void ReleaseAll();

private:
    System::CCriticalSection m_lock;
    std::list<IObjectAdapter *> m_adapters;
};

} // namespace Wexel::GUI
