#pragma once

#include "WexelExt/DXPlugin/DXParamsAdapter.h"

#include "Wexel/Core/Events/Command.h"

#include <atomic>

namespace Wexel::Core {
class IEventProvider;
}

namespace WexelExt {
namespace DXPlugin {

// Notes whether a plug-in instance's state was edited since it was last saved or restored: any of
// its input parameters set by the host, the editor or MIDI control, and every change that the
// internals report of their other input objects, their editor's state or their model. The filter
// answers the host's dirty test with it. Listens from construction to destruction.
class CStateEditWatch {
public:
    // Neither is owned; both must outlive the watch.
    CStateEditWatch(CDXParamsAdapter &inputs, Wexel::Core::IEventProvider &stateChanged);
    CStateEditWatch(const CStateEditWatch &) = delete;
    CStateEditWatch &operator=(const CStateEditWatch &) = delete;
    ~CStateEditWatch();

    bool IsEdited() const { return m_edited; }
    // From now on only later edits count; returns whether there were edits until now.
    bool Reset() { return m_edited.exchange(false); }
    void MarkEdited() { m_edited = true; }

private:
    CDXParamsAdapter &m_inputs;
    Wexel::Core::IEventProvider &m_stateChanged;
    Wexel::Core::TCommand<CStateEditWatch> m_listener{this, &CStateEditWatch::MarkEdited};
    std::atomic<bool> m_edited{false};
};

} // namespace DXPlugin
} // namespace WexelExt
