#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/SkinEngine/Script/ASProxyBase.h"
#include "Wexel/SkinEngine/Script/ScriptLibrary.h"

#include <vector>

namespace Wexel::Core {
class IEventProvider;
}

namespace Wexel::AppEngineAngelScript {

// The proxy of an event provider: scripts subscribe functions and delegates with += and take them
// off with -=. It listens to the provider exactly while it has subscriptions and is connected. The
// subscribed functions run when the event is notified while a script runs on the same thread,
// nested in that script; a notification from native code alone runs none.
class CASEventProviderProxy : public CASProxyBase {
public:
    CASEventProviderProxy(CASProxyBlock &block, Core::IEventProvider *provider);
    ~CASEventProviderProxy() override;

    void Disconnect() override;

    // The script operators; each releases the reference on the function that the script passed.
    CASEventProviderProxy &Subscribe(asIScriptFunction *callback);
    CASEventProviderProxy &Unsubscribe(asIScriptFunction *callback);
    int GetSubscriptionCount() const { return static_cast<int>(m_subscriptions.size()); }

    void Fire();

private:
    Core::IEventProvider *m_provider;
    Core::TCommand<CASEventProviderProxy> m_fire;
    std::vector<asIScriptFunction *> m_subscriptions;
};

} // namespace Wexel::AppEngineAngelScript
