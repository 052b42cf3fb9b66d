/*
 * Moves a filter between stopped, paused and running by walking its pins in index order, and
 * answers the graph's questions about class, clock, name and pins. A derived class supplies the
 * pins through GetPinCount and GetPin; state changes skip null and unconnected ones. Leaving the
 * stopped state goes through Pause, which calls Active on the pins, before Run starts them; Stop
 * calls Inactive. JoinFilterGraph sets the graph and event sink that ReconnectPin and NotifyEvent
 * depend on.
 */
#include "Platform/DirectShowBase/BaseFilter.h"

#include "Platform/DirectShowBase/BasePin.h"
#include "Platform/DirectShowBase/EnumPins.h"

#include <vfwmsgs.h>

#include <new>

namespace DirectShowBase {

CBaseFilter::CBaseFilter(const wchar_t *objectName, IUnknown *outer, CCritSec *lock, REFCLSID clsid)
    : CUnknown(objectName, outer), m_lock(lock), m_clsid(clsid) {}

CBaseFilter::~CBaseFilter() {
    if (m_clock) {
        m_clock->Release();
    }
}

HRESULT CBaseFilter::NonDelegatingQueryInterface(REFIID id, void **result) {
    if (!result) {
        return E_POINTER;
    }
    if (IsEqualIID(id, IID_IBaseFilter)) {
        return GetInterface(static_cast<IBaseFilter *>(this), result);
    }
    if (IsEqualIID(id, IID_IMediaFilter)) {
        return GetInterface(static_cast<IMediaFilter *>(this), result);
    }
    if (IsEqualIID(id, IID_IPersist)) {
        return GetInterface(static_cast<IPersist *>(static_cast<IBaseFilter *>(this)), result);
    }
    if (IsEqualIID(id, IID_IAMovieSetup)) {
        return GetInterface(static_cast<IAMovieSetup *>(this), result);
    }
    return CUnknown::NonDelegatingQueryInterface(id, result);
}

HRESULT CBaseFilter::GetClassID(CLSID *clsid) {
    if (!clsid) {
        return E_POINTER;
    }
    *clsid = m_clsid;
    return S_OK;
}

// Stopping always completes: a pin that fails does not keep the later ones from being made
// inactive, and the first failure is returned. With pins 0, 1 and 2 where 1 fails, 2 still gets
// Inactive and the state still becomes stopped.
HRESULT CBaseFilter::Stop() {
    CAutoLock lock(m_lock);
    HRESULT result = S_OK;
    if (m_state != State_Stopped) {
        for (int i = 0; i < GetPinCount(); ++i) {
            CBasePin *pin = GetPin(i);
            if (pin && pin->IsConnected()) {
                const HRESULT inactive = pin->Inactive();
                if (FAILED(inactive) && SUCCEEDED(result)) {
                    result = inactive;
                }
            }
        }
    }
    m_state = State_Stopped;
    return result;
}

HRESULT CBaseFilter::Pause() {
    CAutoLock lock(m_lock);
    // From running, only the state changes, because the pins are already active.
    if (m_state == State_Stopped) {
        for (int i = 0; i < GetPinCount(); ++i) {
            CBasePin *pin = GetPin(i);
            if (pin && pin->IsConnected()) {
                const HRESULT result = pin->Active();
                if (FAILED(result)) {
                    // The filter stays stopped: the pins made active before this one go back.
                    while (--i >= 0) {
                        CBasePin *active = GetPin(i);
                        if (active && active->IsConnected()) {
                            active->Inactive();
                        }
                    }
                    return result;
                }
            }
        }
    }
    // Set only after every connected pin has accepted, so lock-free readers see the filter as
    // stopped until then.
    m_state = State_Paused;
    return S_OK;
}

HRESULT CBaseFilter::Run(REFERENCE_TIME start) {
    CAutoLock lock(m_lock);
    m_start = start;
    if (m_state == State_Stopped) {
        // Pause takes the same lock again on this thread, so m_lock must allow re-entry.
        const HRESULT result = Pause();
        if (FAILED(result)) {
            return result;
        }
    }
    if (m_state != State_Running) {
        for (int i = 0; i < GetPinCount(); ++i) {
            CBasePin *pin = GetPin(i);
            if (pin && pin->IsConnected()) {
                const HRESULT result = pin->Run(start);
                if (FAILED(result)) {
                    return result;
                }
            }
        }
    }
    m_state = State_Running;
    return S_OK;
}

// The timeout is ignored because state changes finish inside the call that makes them.
HRESULT CBaseFilter::GetState(DWORD, FILTER_STATE *state) {
    if (!state) {
        return E_POINTER;
    }
    *state = m_state;
    return S_OK;
}

HRESULT CBaseFilter::SetSyncSource(IReferenceClock *clock) {
    CAutoLock lock(m_lock);
    // The new clock is counted before the old one is released, so setting the same clock again
    // cannot destroy it in between. Null removes the clock.
    if (clock) {
        clock->AddRef();
    }
    if (m_clock) {
        m_clock->Release();
    }
    m_clock = clock;
    return S_OK;
}

HRESULT CBaseFilter::GetSyncSource(IReferenceClock **clock) {
    if (!clock) {
        return E_POINTER;
    }
    CAutoLock lock(m_lock);
    *clock = m_clock;
    // The caller owns this reference. Without a clock the answer is null with S_OK.
    if (m_clock) {
        m_clock->AddRef();
    }
    return S_OK;
}

HRESULT CBaseFilter::EnumPins(IEnumPins **pins) {
    if (!pins) {
        return E_POINTER;
    }
    *pins = new (std::nothrow) CEnumPins(this);
    if (!*pins) {
        return E_OUTOFMEMORY;
    }
    (*pins)->AddRef();
    return S_OK;
}

// Matches the id against the pin names, case included; if two pins share a name, the lower index
// wins. The caller must release the pin it gets.
HRESULT CBaseFilter::FindPin(LPCWSTR id, IPin **pin) {
    if (!id || !pin) {
        return E_POINTER;
    }
    CAutoLock lock(m_lock);
    for (int i = 0; i < GetPinCount(); ++i) {
        CBasePin *candidate = GetPin(i);
        if (candidate && lstrcmpW(candidate->Name(), id) == 0) {
            *pin = candidate;
            candidate->AddRef();
            return S_OK;
        }
    }
    *pin = nullptr;
    return VFW_E_NOT_FOUND;
}

HRESULT CBaseFilter::QueryFilterInfo(FILTER_INFO *info) {
    if (!info) {
        return E_POINTER;
    }
    // Copies at most MAX_FILTER_NAME - 1 characters and ends the text with a null, so a longer
    // name is cut.
    lstrcpynW(info->achName, m_name.c_str(), MAX_FILTER_NAME);
    info->pGraph = m_graph;
    // Unlike m_graph itself, the pointer handed out is counted, and the caller releases it.
    if (m_graph) {
        m_graph->AddRef();
    }
    return S_OK;
}

// A null graph means the filter is leaving: graph and sink are both cleared, and NotifyEvent then
// returns E_NOTIMPL.
HRESULT CBaseFilter::JoinFilterGraph(IFilterGraph *graph, LPCWSTR name) {
    CAutoLock lock(m_lock);
    m_graph = graph;
    m_eventSink = nullptr;
    if (graph) {
        // The sink is part of the graph, which holds this filter: keep no reference on it.
        if (SUCCEEDED(graph->QueryInterface(IID_IMediaEventSink, reinterpret_cast<void **>(&m_eventSink)))) {
            m_eventSink->Release();
        } else {
            m_eventSink = nullptr;
        }
    }
    m_name = name ? name : L"";
    return S_OK;
}

HRESULT CBaseFilter::QueryVendorInfo(LPWSTR *) {
    return E_NOTIMPL;
}

HRESULT CBaseFilter::Register() {
    const CFilterRegistration *setup = GetSetupData();
    // S_FALSE is a success code, so a filter without setup data does not fail registration.
    return setup ? RegisterFilterWithMapper(*setup, true) : S_FALSE;
}

HRESULT CBaseFilter::Unregister() {
    const CFilterRegistration *setup = GetSetupData();
    return setup ? RegisterFilterWithMapper(*setup, false) : S_FALSE;
}

HRESULT CBaseFilter::ReconnectPin(IPin *pin, const AM_MEDIA_TYPE *type) {
    CAutoLock lock(m_lock);
    if (!m_graph) {
        return VFW_E_NOT_IN_GRAPH;
    }
    IFilterGraph2 *graph2 = nullptr;
    // The type can be passed on only through IFilterGraph2. Without a type or that interface, the
    // plain Reconnect below is used and the graph settles the type.
    if (type && SUCCEEDED(m_graph->QueryInterface(IID_IFilterGraph2, reinterpret_cast<void **>(&graph2)))) {
        const HRESULT result = graph2->ReconnectEx(pin, type);
        graph2->Release();
        return result;
    }
    return m_graph->Reconnect(pin);
}

HRESULT CBaseFilter::NotifyEvent(long code, LONG_PTR param1, LONG_PTR param2) {
    if (!m_eventSink) {
        return E_NOTIMPL;
    }
    return m_eventSink->Notify(code, param1, param2);
}

} // namespace DirectShowBase
