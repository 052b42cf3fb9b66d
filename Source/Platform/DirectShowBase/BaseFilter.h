#pragma once

#include "Platform/DirectShowBase/CritSec.h"
#include "Platform/DirectShowBase/FilterRegistration.h"
#include "Platform/DirectShowBase/Unknown.h"

#include <strmif.h>

#include <atomic>
#include <string>

namespace DirectShowBase {

class CBasePin;

// A filter of a filter graph: its state (stopped, paused, running) and clock, its graph, its
// pins by index, and its registration. State changes hold the filter's lock and are passed to
// every connected pin (Active on leaving the stopped state, Inactive on stopping, Run); a pause
// that a pin refuses leaves every pin inactive again. The state is read without the lock by
// streaming threads.
class CBaseFilter : public CUnknown, public IBaseFilter, public IAMovieSetup {
public:
    CBaseFilter(const wchar_t *objectName, IUnknown *outer, CCritSec *lock, REFCLSID clsid);
    ~CBaseFilter() override;

    DIRECTSHOWBASE_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID id, void **result) override;

    // IPersist
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID *clsid) override;
    // IMediaFilter
    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE Pause() override;
    HRESULT STDMETHODCALLTYPE Run(REFERENCE_TIME start) override;
    HRESULT STDMETHODCALLTYPE GetState(DWORD timeout, FILTER_STATE *state) override;
    HRESULT STDMETHODCALLTYPE SetSyncSource(IReferenceClock *clock) override;
    HRESULT STDMETHODCALLTYPE GetSyncSource(IReferenceClock **clock) override;
    // IBaseFilter
    HRESULT STDMETHODCALLTYPE EnumPins(IEnumPins **pins) override;
    HRESULT STDMETHODCALLTYPE FindPin(LPCWSTR id, IPin **pin) override;
    HRESULT STDMETHODCALLTYPE QueryFilterInfo(FILTER_INFO *info) override;
    HRESULT STDMETHODCALLTYPE JoinFilterGraph(IFilterGraph *graph, LPCWSTR name) override;
    HRESULT STDMETHODCALLTYPE QueryVendorInfo(LPWSTR *info) override;
    // IAMovieSetup: the filter mapper entry from GetSetupData.
    HRESULT STDMETHODCALLTYPE Register() override;
    HRESULT STDMETHODCALLTYPE Unregister() override;

    virtual int GetPinCount() = 0;
    virtual CBasePin *GetPin(int index) = 0;
    // The filter's registration record, or null when it registers nothing.
    virtual const CFilterRegistration *GetSetupData() { return nullptr; }

    bool IsStopped() const { return m_state == State_Stopped; }
    bool IsActive() const { return m_state != State_Stopped; }
    FILTER_STATE GetCurrentState() const { return m_state; }
    IFilterGraph *GetFilterGraph() const { return m_graph; }
    CCritSec *GetLock() const { return m_lock; }
    // Asks the graph to reconnect one of this filter's pins (with the given type when there is one);
    // VFW_E_NOT_IN_GRAPH outside a graph.
    HRESULT ReconnectPin(IPin *pin, const AM_MEDIA_TYPE *type);
    // Sends an event to the graph's event sink, when there is one.
    HRESULT NotifyEvent(long code, LONG_PTR param1, LONG_PTR param2);

protected:
    CCritSec *m_lock;
    CLSID m_clsid;
    std::atomic<FILTER_STATE> m_state{State_Stopped};
    IReferenceClock *m_clock = nullptr;
    REFERENCE_TIME m_start = 0;
    IFilterGraph *m_graph = nullptr; // not counted: the graph holds the filter
    IMediaEventSink *m_eventSink = nullptr;
    std::wstring m_name;
};

} // namespace DirectShowBase
