#pragma once

#include "Wexel/Audio/PluginHost/PluginCallGuard.h"

#include <string>

namespace Wexel::Audio::PluginHost {

// Why a hosted plug-in did not take the state it was last handed: it refused it, or threw an
// exception while it took it. The VST 2 and VST3 adapters keep it for the hosted plug-in values,
// which let such a plug-in go and keep the state as it was stored.
class CPluginRestoreFailure {
public:
    // A phrase that follows the plug-in's name; empty when the plug-in took the state, or nothing
    // was read yet.
    const std::string &GetRestoreFailure() const { return m_restoreFailure; }
    void ForgetRestoreFailure() { m_restoreFailure.clear(); }

protected:
    // Runs one call of a restore into the plug-in (the call's name says which, for the user); false,
    // with the failure recorded, when the plug-in threw.
    template <class Call> bool GuardRestoreCall(const char *name, Call &&call) {
        std::string caught;
        if (GuardPluginCall(call, &caught))
            return true;
        m_restoreFailure =
            std::string("threw an exception while its stored state was restored (") + name + "): " + caught;
        return false;
    }
    // Hands a state to the plug-in through the call, which tells whether the plug-in took it; false
    // when it refused it (the refusal recorded) or threw.
    template <class Call> bool HandRestoreState(const char *name, const char *refusal, Call &&call) {
        bool took = false;
        if (!GuardRestoreCall(name, [&] { took = call(); }))
            return false;
        if (!took)
            m_restoreFailure = refusal;
        return took;
    }

private:
    std::string m_restoreFailure;
};

} // namespace Wexel::Audio::PluginHost
