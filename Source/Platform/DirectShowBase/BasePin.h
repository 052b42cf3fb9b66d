#pragma once

#include "Platform/DirectShowBase/CritSec.h"
#include "Platform/DirectShowBase/MediaType.h"
#include "Platform/DirectShowBase/Unknown.h"

#include <string>

namespace DirectShowBase {

class CBaseFilter;

// A pin of a CBaseFilter: connection, media-type negotiation and the stream notifications shared
// by input and output pins. The pin lives inside its filter and counts its references on it.
// Operations that change the connection hold the pin's lock (in practice the filter's lock).
class CBasePin : public CUnknown, public IPin {
public:
    CBasePin(const wchar_t *objectName, CBaseFilter *filter, CCritSec *lock, HRESULT *result, const wchar_t *pinName,
             PIN_DIRECTION direction);
    ~CBasePin() override;

    DIRECTSHOWBASE_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID id, void **result) override;
    ULONG STDMETHODCALLTYPE NonDelegatingAddRef() override;
    ULONG STDMETHODCALLTYPE NonDelegatingRelease() override;

    // IPin
    HRESULT STDMETHODCALLTYPE Connect(IPin *receivePin, const AM_MEDIA_TYPE *type) override;
    HRESULT STDMETHODCALLTYPE ReceiveConnection(IPin *connector, const AM_MEDIA_TYPE *type) override;
    HRESULT STDMETHODCALLTYPE Disconnect() override;
    HRESULT STDMETHODCALLTYPE ConnectedTo(IPin **pin) override;
    HRESULT STDMETHODCALLTYPE ConnectionMediaType(AM_MEDIA_TYPE *type) override;
    HRESULT STDMETHODCALLTYPE QueryPinInfo(PIN_INFO *info) override;
    HRESULT STDMETHODCALLTYPE QueryDirection(PIN_DIRECTION *direction) override;
    HRESULT STDMETHODCALLTYPE QueryId(LPWSTR *id) override;
    HRESULT STDMETHODCALLTYPE QueryAccept(const AM_MEDIA_TYPE *type) override;
    HRESULT STDMETHODCALLTYPE EnumMediaTypes(IEnumMediaTypes **types) override;
    HRESULT STDMETHODCALLTYPE QueryInternalConnections(IPin **pins, ULONG *count) override;
    HRESULT STDMETHODCALLTYPE EndOfStream() override;
    HRESULT STDMETHODCALLTYPE NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

    // What a derived pin decides.
    virtual HRESULT CheckMediaType(const CMediaType *type) = 0;
    virtual HRESULT SetMediaType(const CMediaType *type);
    virtual HRESULT CheckConnect(IPin *pin);
    virtual HRESULT BreakConnect();
    virtual HRESULT CompleteConnect(IPin *receivePin);
    // The preferred types by position: S_OK, VFW_S_NO_MORE_ITEMS past the last one.
    virtual HRESULT GetMediaType(int position, CMediaType *type);
    virtual LONG GetMediaTypeVersion() { return 1; }

    // State changes of the filter, for connected pins.
    virtual HRESULT Active() { return S_OK; }
    virtual HRESULT Inactive() { return S_OK; }
    virtual HRESULT Run(REFERENCE_TIME start);

    bool IsConnected() const { return m_connected != nullptr; }
    IPin *GetConnected() const { return m_connected; }
    const CMediaType &CurrentMediaType() const { return m_type; }
    bool IsStopped() const;
    const wchar_t *Name() const { return m_name.c_str(); }
    CBaseFilter *GetFilter() const { return m_filter; }
    REFERENCE_TIME CurrentStartTime() const { return m_segmentStart; }
    REFERENCE_TIME CurrentStopTime() const { return m_segmentStop; }
    double CurrentRate() const { return m_segmentRate; }

protected:
    // Tries types until the pins agree: the given one when fully specified, else the receiving
    // pin's types and then this pin's, each as far as it matches the partial type.
    HRESULT AgreeMediaType(IPin *receivePin, const CMediaType *partial);
    HRESULT TryMediaTypes(IPin *receivePin, const CMediaType *partial, IEnumMediaTypes *types);
    HRESULT AttemptConnection(IPin *receivePin, const CMediaType *type);
    // VFW_E_ALREADY_CONNECTED or VFW_E_NOT_STOPPED where the pin can't take a connection now.
    HRESULT CheckConnectable() const;
    // Checks the pin and the type and takes both on; a refusal is undone through BreakConnect.
    HRESULT TakeConnection(IPin *pin, const CMediaType *type);
    // Undoes a connection taken on: BreakConnect and the reference on the other pin.
    void DropConnection();

    CBaseFilter *m_filter;
    CCritSec *m_lock;
    std::wstring m_name;
    PIN_DIRECTION m_direction;
    IPin *m_connected = nullptr;
    CMediaType m_type;
    REFERENCE_TIME m_segmentStart = 0;
    REFERENCE_TIME m_segmentStop = MAXLONGLONG;
    double m_segmentRate = 1.0;
};

} // namespace DirectShowBase
