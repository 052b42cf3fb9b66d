#pragma once

#include "Wexel/Core/Events/EventProvider.h"

namespace Wexel {
namespace CoreUtilities {

// Scoped listener registration: listens while it lives, removes every entry of its command
// (without deleting it) when destroyed.
class CCallbackHelper {
public:
    CCallbackHelper(Core::IEventProvider &provider, Core::ICommand &command)
        : m_provider(provider), m_command(command) {
        m_provider.AddListener(&m_command);
    }
    CCallbackHelper(const CCallbackHelper &) = delete;
    CCallbackHelper &operator=(const CCallbackHelper &) = delete;
    virtual ~CCallbackHelper() { m_provider.RemoveListener(m_command); }

private:
    Core::IEventProvider &m_provider;
    Core::ICommand &m_command;
};

} // namespace CoreUtilities
} // namespace Wexel
