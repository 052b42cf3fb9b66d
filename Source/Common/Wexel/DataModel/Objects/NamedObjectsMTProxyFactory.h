#pragma once

#include "Wexel/Core/Runtime/NamedObjectsFactory.h"

namespace Wexel::DataModel::Objects {

// Hands out the capture objects of a source that lives on another thread, each wrapped in a new
// multi-thread proxy of its kind: its source invoker is the one given here, its target invoker
// the one the caller passes (null: a proxy in pull mode). Asked by a capture-object interface
// identifier it answers that interface of the proxy, asked by a proxy interface identifier the
// proxy interface; the caller owns the proxy. Any other identifier, or a name the source does not
// know, gives null and makes nothing.
class CNamedObjectsMTProxyFactory : public virtual Runtime::INamedObjectsFactory {
public:
    // Neither is owned; both must outlive the factory and the proxies it made.
    CNamedObjectsMTProxyFactory(Runtime::INamedObjectsFactory *source, System::IThreadInvoker *sourceInvoker)
        : m_source(source), m_sourceInvoker(sourceInvoker) {}

    void *GetNamedObject(const char *name, const char *interfaceId, System::IThreadInvoker *userInvoker) override;

private:
    Runtime::INamedObjectsFactory *m_source;
    System::IThreadInvoker *m_sourceInvoker;
};

} // namespace Wexel::DataModel::Objects
