#include "Wexel/Core/System/Windowing/ObjectAdapters.h"

#include "Wexel/Core/System/Sync/AutoLock.h"

namespace Wexel::GUI {
namespace {

// Built at load, before any adapter can register.
CObjectAdapters &builtAtLoad = CObjectAdapters::GetInstance();

} // namespace

CObjectAdapters::~CObjectAdapters() {
    ReleaseAll();
}

CObjectAdapters &CObjectAdapters::GetInstance() {
    // Never destroyed: deleting adapters may stop their threads, which must not happen under the
    // loader lock; CModuleShutdown releases them.
    static CObjectAdapters *adapters = new CObjectAdapters;
    return *adapters;
}

void CObjectAdapters::Add(IObjectAdapter *adapter) {
    Core::CAutoLock lock(&m_lock);
    m_adapters.push_back(adapter);
}

void CObjectAdapters::Remove(IObjectAdapter *adapter) {
    Core::CAutoLock lock(&m_lock);
    m_adapters.remove(adapter);
}

void CObjectAdapters::ReleaseAll() {
    Core::CAutoLock lock(&m_lock);
    while (!m_adapters.empty()) {
        IObjectAdapter *adapter = m_adapters.front();
        m_adapters.pop_front();
        adapter->Detach();
        delete adapter;
    }
}

} // namespace Wexel::GUI
