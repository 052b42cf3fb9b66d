/*
 * Connects a pin to another pin and keeps what the link needs: the other pin, the agreed media
 * type and the segment times. Connect picks candidate types and passes each to AttemptConnection,
 * which takes the link on locally, asks the other pin through ReceiveConnection, then finishes
 * with CompleteConnect. Both sides share TakeConnection and DropConnection, so a refusal at a
 * later step undoes the earlier ones. While m_connected is set it owns one reference on the other
 * pin. Derived pins steer the process through CheckMediaType, CheckConnect, SetMediaType,
 * CompleteConnect and BreakConnect.
 */
#include "Platform/DirectShowBase/BasePin.h"

#include "Platform/DirectShowBase/BaseFilter.h"
#include "Platform/DirectShowBase/EnumMediaTypes.h"

#include <vfwmsgs.h>

#include <cstring>
#include <new>

namespace DirectShowBase {

// Filter and lock are borrowed pointers, so both must outlive the pin. A null pin name becomes
// empty text, because std::wstring can't be built from null.
CBasePin::CBasePin(const wchar_t *objectName, CBaseFilter *filter, CCritSec *lock, HRESULT *, const wchar_t *pinName,
                   PIN_DIRECTION direction)
    : CUnknown(objectName, nullptr), m_filter(filter), m_lock(lock), m_name(pinName ? pinName : L""),
      m_direction(direction) {}

CBasePin::~CBasePin() {
    if (m_connected) {
        m_connected->Release();
        m_connected = nullptr;
    }
}

HRESULT CBasePin::NonDelegatingQueryInterface(REFIID id, void **result) {
    if (!result) {
        return E_POINTER;
    }
    if (IsEqualIID(id, IID_IPin)) {
        return GetInterface(static_cast<IPin *>(this), result);
    }
    return CUnknown::NonDelegatingQueryInterface(id, result);
}

// A pin lives as long as its filter: its references are the filter's.
ULONG CBasePin::NonDelegatingAddRef() {
    return m_filter->AddRef();
}

ULONG CBasePin::NonDelegatingRelease() {
    return m_filter->Release();
}

bool CBasePin::IsStopped() const {
    return m_filter->IsStopped();
}

HRESULT CBasePin::Connect(IPin *receivePin, const AM_MEDIA_TYPE *type) {
    if (!receivePin) {
        return E_POINTER;
    }
    // Held for the whole negotiation, calls into the other pin included. The critical section is
    // recursive, so nested calls on this thread may take it again.
    CAutoLock lock(m_lock);
    const HRESULT state = CheckConnectable();
    if (state != S_OK) {
        return state;
    }
    const CMediaType partial = type ? CMediaType(*type) : CMediaType();
    const HRESULT result = AgreeMediaType(receivePin, &partial);
    return FAILED(result) ? result : S_OK;
}

HRESULT CBasePin::AgreeMediaType(IPin *receivePin, const CMediaType *partial) {
    // A complete type gets a single attempt, with no fallback to either pin's list.
    if (!partial->IsPartiallySpecified()) {
        return AttemptConnection(receivePin, partial);
    }
    HRESULT outcome = VFW_E_NO_ACCEPTABLE_TYPES;
    IEnumMediaTypes *sources[2] = {nullptr, nullptr};
    receivePin->EnumMediaTypes(&sources[0]);
    EnumMediaTypes(&sources[1]);
    for (IEnumMediaTypes *types : sources) {
        if (!types) {
            continue;
        }
        const HRESULT result = TryMediaTypes(receivePin, partial, types);
        if (SUCCEEDED(result)) {
            outcome = result;
            break;
        }
        // Keeps the more telling error. If the receiver's list ends in VFW_E_TYPE_NOT_ACCEPTED and
        // this pin's own list has no match, the caller still gets VFW_E_TYPE_NOT_ACCEPTED.
        if (result != VFW_E_NO_ACCEPTABLE_TYPES) {
            outcome = result;
        }
    }
    for (IEnumMediaTypes *types : sources) {
        if (types) {
            types->Release();
        }
    }
    return outcome;
}

HRESULT CBasePin::TryMediaTypes(IPin *receivePin, const CMediaType *partial, IEnumMediaTypes *types) {
    types->Reset();
    HRESULT failure = VFW_E_NO_ACCEPTABLE_TYPES;
    for (;;) {
        AM_MEDIA_TYPE *next = nullptr;
        ULONG fetched = 0;
        // The end of the list and a failing Next both stop the search. The result is then the
        // failure of the last matching candidate, or VFW_E_NO_ACCEPTABLE_TYPES if none matched.
        if (types->Next(1, &next, &fetched) != S_OK || fetched != 1 || !next) {
            return failure;
        }
        // Copied first, because the enumerator's task-memory block is freed on the next line while
        // the candidate is still needed.
        const CMediaType candidate(*next);
        DeleteMediaType(next);
        if (!candidate.MatchesPartial(*partial)) {
            continue;
        }
        const HRESULT result = AttemptConnection(receivePin, &candidate);
        if (SUCCEEDED(result)) {
            return result;
        }
        failure = result;
    }
}

HRESULT CBasePin::AttemptConnection(IPin *receivePin, const CMediaType *type) {
    // This side takes the link on before asking the other, so m_connected and the type are already
    // set during ReceiveConnection. A failure here has undone itself, hence the plain return.
    HRESULT result = TakeConnection(receivePin, type);
    if (FAILED(result)) {
        return result;
    }
    result = receivePin->ReceiveConnection(this, type);
    if (SUCCEEDED(result)) {
        result = CompleteConnect(receivePin);
        if (SUCCEEDED(result)) {
            return S_OK;
        }
        // The other pin has accepted by now and holds its own half of the link, so it must be told
        // before this half is dropped.
        receivePin->Disconnect();
    }
    DropConnection();
    return FAILED(result) ? result : E_FAIL;
}

HRESULT CBasePin::CheckConnectable() const {
    if (m_connected) {
        return VFW_E_ALREADY_CONNECTED;
    }
    if (!IsStopped()) {
        return VFW_E_NOT_STOPPED;
    }
    return S_OK;
}

HRESULT CBasePin::TakeConnection(IPin *pin, const CMediaType *type) {
    HRESULT result = CheckConnect(pin);
    if (FAILED(result)) {
        BreakConnect();
        return result;
    }
    result = CheckMediaType(type);
    // S_FALSE also counts as a refusal. It is turned into an error code because callers test with
    // FAILED.
    if (result != S_OK) {
        BreakConnect();
        return FAILED(result) ? result : VFW_E_TYPE_NOT_ACCEPTED;
    }
    // Set before SetMediaType, so that an override can reach the other pin and DropConnection has
    // a reference to release on failure.
    m_connected = pin;
    m_connected->AddRef();
    result = SetMediaType(type);
    if (FAILED(result)) {
        DropConnection();
    }
    return result;
}

// Needs m_connected to be set. BreakConnect runs first, while the other pin is still reachable,
// and its result is ignored because the link goes away regardless.
void CBasePin::DropConnection() {
    BreakConnect();
    m_connected->Release();
    m_connected = nullptr;
}

HRESULT CBasePin::ReceiveConnection(IPin *connector, const AM_MEDIA_TYPE *type) {
    if (!connector || !type) {
        return E_POINTER;
    }
    CAutoLock lock(m_lock);
    const HRESULT state = CheckConnectable();
    if (state != S_OK) {
        return state;
    }
    const CMediaType offered(*type);
    // The accepting half of AttemptConnection: same steps, but on failure it undoes only its own
    // side and leaves the connector to clean up after the returned error.
    HRESULT result = TakeConnection(connector, &offered);
    if (FAILED(result)) {
        return result;
    }
    result = CompleteConnect(connector);
    if (SUCCEEDED(result)) {
        return S_OK;
    }
    DropConnection();
    return result;
}

HRESULT CBasePin::Disconnect() {
    CAutoLock lock(m_lock);
    if (!IsStopped()) {
        return VFW_E_NOT_STOPPED;
    }
    if (!m_connected) {
        return S_FALSE;
    }
    // Unlike DropConnection, a failing BreakConnect stops here and leaves the pin connected.
    const HRESULT result = BreakConnect();
    if (FAILED(result)) {
        return result;
    }
    m_connected->Release();
    m_connected = nullptr;
    return S_OK;
}

HRESULT CBasePin::ConnectedTo(IPin **pin) {
    if (!pin) {
        return E_POINTER;
    }
    CAutoLock lock(m_lock);
    *pin = m_connected;
    if (!m_connected) {
        return VFW_E_NOT_CONNECTED;
    }
    m_connected->AddRef();
    return S_OK;
}

HRESULT CBasePin::ConnectionMediaType(AM_MEDIA_TYPE *type) {
    if (!type) {
        return E_POINTER;
    }
    CAutoLock lock(m_lock);
    if (!m_connected) {
        // Zeroed so that the caller isn't left with stray format pointers or lengths.
        std::memset(type, 0, sizeof *type);
        return VFW_E_NOT_CONNECTED;
    }
    return CopyMediaType(type, &m_type);
}

HRESULT CBasePin::QueryPinInfo(PIN_INFO *info) {
    if (!info) {
        return E_POINTER;
    }
    info->pFilter = m_filter;
    if (m_filter) {
        m_filter->AddRef();
    }
    // Cuts a long name to MAX_PIN_NAME - 1 characters and still terminates it.
    lstrcpynW(info->achName, m_name.c_str(), MAX_PIN_NAME);
    info->dir = m_direction;
    return S_OK;
}

HRESULT CBasePin::QueryDirection(PIN_DIRECTION *direction) {
    if (!direction) {
        return E_POINTER;
    }
    *direction = m_direction;
    return S_OK;
}

HRESULT CBasePin::QueryId(LPWSTR *id) {
    if (!id) {
        return E_POINTER;
    }
    // Room for the terminator too: a three-letter name takes (3 + 1) * 2 = 8 bytes. The caller
    // frees the block with CoTaskMemFree.
    const size_t bytes = (m_name.size() + 1) * sizeof(wchar_t);
    *id = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
    if (!*id) {
        return E_OUTOFMEMORY;
    }
    std::memcpy(*id, m_name.c_str(), bytes);
    return S_OK;
}

HRESULT CBasePin::QueryAccept(const AM_MEDIA_TYPE *type) {
    if (!type) {
        return E_POINTER;
    }
    const CMediaType offered(*type);
    const HRESULT result = CheckMediaType(&offered);
    return result == S_OK ? S_OK : S_FALSE;
}

// A new enumerator starts with a count of zero, so the AddRef below gives the caller its one
// reference.
HRESULT CBasePin::EnumMediaTypes(IEnumMediaTypes **types) {
    if (!types) {
        return E_POINTER;
    }
    *types = new (std::nothrow) CEnumMediaTypes(this);
    if (!*types) {
        return E_OUTOFMEMORY;
    }
    (*types)->AddRef();
    return S_OK;
}

HRESULT CBasePin::QueryInternalConnections(IPin **, ULONG *) {
    return E_NOTIMPL;
}

HRESULT CBasePin::EndOfStream() {
    return S_OK;
}

HRESULT CBasePin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
    m_segmentStart = start;
    m_segmentStop = stop;
    m_segmentRate = rate;
    return S_OK;
}

HRESULT CBasePin::SetMediaType(const CMediaType *type) {
    return m_type.Set(*type);
}

HRESULT CBasePin::CheckConnect(IPin *pin) {
    PIN_DIRECTION direction;
    const HRESULT result = pin->QueryDirection(&direction);
    if (FAILED(result)) {
        return result;
    }
    // A link needs one input and one output, so equal directions are refused.
    return direction == m_direction ? VFW_E_INVALID_DIRECTION : S_OK;
}

HRESULT CBasePin::BreakConnect() {
    return S_OK;
}

HRESULT CBasePin::CompleteConnect(IPin *) {
    return S_OK;
}

HRESULT CBasePin::GetMediaType(int, CMediaType *) {
    // No preferred types by default, so the enumerator comes out empty. This is a success code:
    // callers must compare with S_OK, not use SUCCEEDED.
    return VFW_S_NO_MORE_ITEMS;
}

HRESULT CBasePin::Run(REFERENCE_TIME) {
    return S_OK;
}

} // namespace DirectShowBase
