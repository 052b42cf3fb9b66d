#pragma once

#include "Wexel/Core/Events/CallbackHelper.h"
#include "Wexel/Core/Events/Command.h"

#include <memory>

namespace Wexel::CoreUtilities {

// An event that fires whenever either of two source events fires (a capture and a release event
// seen as one "capturing changed" event). It listens to both sources until it is detached or
// destroyed; the sources must outlive that.
class CEventProviderMux : public Core::CEventProvider {
public:
    CEventProviderMux(Core::IEventProvider &first, Core::IEventProvider &second)
        : m_first(std::make_unique<CCallbackHelper>(first, m_relay)),
          m_second(std::make_unique<CCallbackHelper>(second, m_relay)) {}
    CEventProviderMux(const CEventProviderMux &) = delete;
    CEventProviderMux &operator=(const CEventProviderMux &) = delete;
    ~CEventProviderMux() override { Detach(); }

    // Stops listening to the sources for good.
    void Detach() {
        m_first.reset();
        m_second.reset();
    }

private:
    void Relay() { Notify(); }

    Core::TCommand<CEventProviderMux> m_relay{this, &CEventProviderMux::Relay};
    std::unique_ptr<CCallbackHelper> m_first;
    std::unique_ptr<CCallbackHelper> m_second;
};

} // namespace Wexel::CoreUtilities
