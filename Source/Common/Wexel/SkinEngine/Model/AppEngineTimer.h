#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/Enable.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/Core/System/Threads/RefreshTime.h"

namespace Wexel::System {
class ITimerProvider;
}

namespace Wexel::AppEngine {

// A periodic event of a skin model (the TIMER element): while enabled its tick is registered with
// the timer provider at its period, and each tick fires the elapsed event. Without a provider it
// is a switch that never ticks.
class CAppEngineTimer : public virtual Core::IRefreshTime, public virtual Core::IEnable, public virtual Core::ICommand {
public:
    explicit CAppEngineTimer(System::ITimerProvider *provider) : m_provider(provider) {}
    CAppEngineTimer(const CAppEngineTimer &) = delete;
    CAppEngineTimer &operator=(const CAppEngineTimer &) = delete;
    ~CAppEngineTimer() override;

    Core::IEventProvider &GetElapsedEvent() { return m_elapsed; }

    void SetRefreshTime(int milliseconds) override;
    int GetRefreshTime() const override { return m_period; }

    bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider &GetEnableChangedEvent() override { return m_enableChanged; }
    void Enable(bool enable) override;

    // The tick.
    void Execute() override { m_elapsed.Notify(); }

private:
    System::ITimerProvider *m_provider;
    int m_period = 0;
    bool m_enabled = false;
    Core::CEventProvider m_enableChanged;
    Core::CEventProvider m_elapsed;
};

} // namespace Wexel::AppEngine
