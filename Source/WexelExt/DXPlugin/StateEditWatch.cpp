/*
 * Hangs one listener on the value-changed event of each input parameter and on the internals'
 * state event, and takes it off again at destruction, so that no provider is left calling a dead
 * watch.
 */
#include "WexelExt/DXPlugin/StateEditWatch.h"

#include "Wexel/Core/Events/EventProvider.h"

namespace WexelExt {
namespace DXPlugin {

CStateEditWatch::CStateEditWatch(CDXParamsAdapter &inputs, Wexel::Core::IEventProvider &stateChanged)
    : m_inputs(inputs), m_stateChanged(stateChanged) {
    for (int i = 0; i < m_inputs.GetCount(); ++i)
        m_inputs[i].GetValueChangedEventProvider().AddListener(m_listener);
    m_stateChanged.AddListener(m_listener);
}

CStateEditWatch::~CStateEditWatch() {
    m_stateChanged.RemoveListener(m_listener);
    for (int i = 0; i < m_inputs.GetCount(); ++i)
        m_inputs[i].GetValueChangedEventProvider().RemoveListener(m_listener);
}

} // namespace DXPlugin
} // namespace WexelExt
