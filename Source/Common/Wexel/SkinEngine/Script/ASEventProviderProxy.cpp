/*
 * Keeps a list of counted references to script functions and runs them when the provider fires.
 * Subscribe and Unsubscribe change the list and attach or detach m_fire as the provider's listener
 * when it gains its first entry or is left empty; Fire is the call that comes back through it.
 * Disconnect clears m_provider, which both operators check before they touch the list.
 */
#include "Wexel/SkinEngine/Script/ASEventProviderProxy.h"

#include "Wexel/Core/Events/EventProvider.h"

namespace Wexel::AppEngineAngelScript {

namespace {

// The same subscription: the same function, or delegates of the same method on the same object.
bool IsSameCallback(asIScriptFunction *subscribed, asIScriptFunction *callback) {
    if (subscribed == callback)
        return true;
    // Two delegates made separately for one method of one object are different function objects,
    // so the pointers alone would not match them. An entry can be null after Disconnect.
    if (!subscribed || subscribed->GetFuncType() != asFUNC_DELEGATE || callback->GetFuncType() != asFUNC_DELEGATE)
        return false;
    return subscribed->GetDelegateFunction() == callback->GetDelegateFunction() &&
           subscribed->GetDelegateObject() == callback->GetDelegateObject();
}

} // namespace

CASEventProviderProxy::CASEventProviderProxy(CASProxyBlock &block, Core::IEventProvider *provider)
    : CASProxyBase(block), m_provider(provider), m_fire(this, &CASEventProviderProxy::Fire) {
    m_kind = kEventProxy;
}

CASEventProviderProxy::~CASEventProviderProxy() {
    CASEventProviderProxy::Disconnect();
    for (asIScriptFunction *function : m_subscriptions)
        if (function)
            function->Release();
}

void CASEventProviderProxy::Disconnect() {
    if (m_provider && !m_subscriptions.empty())
        m_provider->RemoveListener(m_fire);
    // Entries become null but stay in the list, so the subscription count is unchanged and a later
    // pass releases nothing twice.
    for (asIScriptFunction *&function : m_subscriptions) {
        if (function)
            function->Release();
        function = nullptr;
    }
    m_provider = nullptr;
}

CASEventProviderProxy &CASEventProviderProxy::Subscribe(asIScriptFunction *callback) {
    if (IsAlive(m_provider) && callback) {
        const bool first = m_subscriptions.empty();
        // The list needs its own reference, because the script's is released below whether or not
        // the callback was added.
        callback->AddRef();
        m_subscriptions.push_back(callback);
        if (first)
            m_provider->AddListener(m_fire);
    }
    if (callback)
        callback->Release();
    return *this;
}

CASEventProviderProxy &CASEventProviderProxy::Unsubscribe(asIScriptFunction *callback) {
    if (IsAlive(m_provider) && callback) {
        // The search starts at the newest entry: taking A off A, B, A leaves A, B.
        for (auto entry = m_subscriptions.rbegin(); entry != m_subscriptions.rend(); ++entry) {
            if (IsSameCallback(*entry, callback)) {
                if (*entry)
                    (*entry)->Release();
                // The base of a reverse iterator lies one element further on, so the base of the
                // next one is the entry itself.
                m_subscriptions.erase(std::next(entry).base());
                break;
            }
        }
        if (m_subscriptions.empty())
            m_provider->RemoveListener(m_fire);
    }
    if (callback)
        callback->Release();
    return *this;
}

void CASEventProviderProxy::Fire() {
    // The callbacks may subscribe and unsubscribe: they run from a copy, each held meanwhile.
    std::vector<asIScriptFunction *> callbacks = m_subscriptions;
    for (asIScriptFunction *function : callbacks)
        if (function)
            function->AddRef();
    for (asIScriptFunction *function : callbacks) {
        asIScriptContext *context = function ? asGetActiveContext() : nullptr;
        // The active context is in the middle of a script; saving its state lets it prepare and
        // execute another function, and PopState returns it to that script.
        if (!context || context->PushState() < 0)
            continue;
        if (context->Prepare(function) >= 0)
            context->Execute();
        context->PopState();
    }
    for (asIScriptFunction *function : callbacks)
        if (function)
            function->Release();
}

} // namespace Wexel::AppEngineAngelScript
