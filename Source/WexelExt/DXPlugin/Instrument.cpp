/*
 * Answers a host's questions about an instrument: its name, which bank and patch numbers are
 * valid, and its name lists. A list getter checks its arguments, calls the matching virtual
 * builder and hands out the stored list with one more reference, so that host and instrument each
 * own theirs. m_lock is held across both steps, which keeps two threads from building the same
 * list twice.
 */
#include "WexelExt/DXPlugin/Instrument.h"

#include "WexelExt/DXPlugin/StringMap.h"

#include <new>

namespace WexelExt {
namespace DXPlugin {

using DirectShowBase::CAutoLock;

namespace {

// Bank goes into the high and patch into the low 16 bits, so bank 1 with patch -1 gives
// 0x0001FFFF. The casts to unsigned keep the shift defined for bank -1.
int NoteListKey(int bank, int patch) {
    return static_cast<int>((static_cast<unsigned>(bank) << 16) | (static_cast<unsigned>(patch) & 0xFFFFu));
}

} // namespace

// The reference count starts at 0, so the creator must call AddRef before anything can call
// Release.
CInstrument::CInstrument(const char *name) : m_name(name ? name : "") {}

// Gives back the one reference per list that NewList took; a list the host still holds has the
// host's own reference.
CInstrument::~CInstrument() {
    for (CStringMap *list : {m_controllerNames, m_rpnNames, m_nrpnNames}) {
        if (list) {
            list->Release();
        }
    }
    for (const CLists *lists : {&m_patchNames, &m_noteNames}) {
        for (const auto &entry : *lists) {
            entry.second->Release();
        }
    }
}

HRESULT STDMETHODCALLTYPE CInstrument::QueryInterface(REFIID id, void **result) {
    if (!result) {
        return E_POINTER;
    }
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IMfxInstrument)) {
        *result = static_cast<IMfxInstrument *>(this);
        AddRef();
        return S_OK;
    }
    *result = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CInstrument::AddRef() {
    return InterlockedIncrement(&m_refCount);
}

ULONG STDMETHODCALLTYPE CInstrument::Release() {
    // The count is kept in a local because the member is gone once the object has deleted itself.
    const LONG count = InterlockedDecrement(&m_refCount);
    if (count == 0) {
        delete this;
    }
    return count;
}

HRESULT STDMETHODCALLTYPE CInstrument::GetName(char *text, int size) {
    // The terminating zero must fit too: a name of 4 characters needs a size of 5. A smaller
    // buffer is left untouched.
    if (!text || size < m_name.GetLength() + 1) {
        return E_POINTER;
    }
    CStringMap::CopyText(m_name.GetCString(), text, size);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CInstrument::GetArray(LONG **values, int *count) {
    if (!values || !count) {
        return E_POINTER;
    }
    // The answer is an array of a single 0, in task memory that the caller frees with
    // CoTaskMemFree.
    CAutoLock lock(&m_lock);
    *values = static_cast<LONG *>(CoTaskMemAlloc(sizeof(LONG)));
    if (!*values) {
        return E_OUTOFMEMORY;
    }
    **values = 0;
    *count = 1;
    return S_OK;
}

// Bank -1 to 16383 and patch -1 to 127 pass (-1 is "none").
bool CInstrument::IsValidBank(int bank) {
    // Adding 1 as unsigned folds both limits into one comparison: -1 becomes 0 and passes, 16383
    // becomes 16384 and passes, -2 wraps to a huge number and fails.
    return static_cast<unsigned>(bank) + 1u <= 16384u;
}

bool CInstrument::IsValidPatch(int patch) {
    return static_cast<unsigned>(patch) + 1u <= 128u;
}

HRESULT STDMETHODCALLTYPE CInstrument::PatchQuery1(int bank, int patch) {
    CAutoLock lock(&m_lock);
    // Valid numbers get S_FALSE here but S_OK from PatchQuery2; both count as success for
    // SUCCEEDED.
    return IsValidBank(bank) && IsValidPatch(patch) ? S_FALSE : E_INVALIDARG;
}

HRESULT STDMETHODCALLTYPE CInstrument::PatchQuery2(int bank, int patch) {
    CAutoLock lock(&m_lock);
    return IsValidBank(bank) && IsValidPatch(patch) ? S_OK : E_INVALIDARG;
}

HRESULT CInstrument::HandOut(CStringMap *list, IMfxNameList **names) {
    // This reference belongs to the caller; the instrument's own stays with the stored list.
    list->AddRef();
    *names = list;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CInstrument::GetPatchNames(int bank, IMfxNameList **names) {
    CAutoLock lock(&m_lock);
    if (!IsValidBank(bank)) {
        return E_INVALIDARG;
    }
    if (!names) {
        return E_POINTER;
    }
    // The builder takes m_lock again on the same thread, so the lock must be re-entrant.
    const HRESULT result = CreatePatchNames(bank);
    if (FAILED(result)) {
        return result;
    }
    const auto it = m_patchNames.find(bank);
    // The builder is virtual: E_FAIL covers an override that reports success without storing a
    // list for this bank.
    return it == m_patchNames.end() ? E_FAIL : HandOut(it->second, names);
}

HRESULT STDMETHODCALLTYPE CInstrument::GetNoteNames(int bank, int patch, IMfxNameList **names) {
    CAutoLock lock(&m_lock);
    if (!IsValidBank(bank)) {
        return E_INVALIDARG;
    }
    if (!names) {
        return E_POINTER;
    }
    const HRESULT result = CreateNoteNames(bank, patch);
    if (FAILED(result)) {
        return result;
    }
    const auto it = m_noteNames.find(NoteListKey(bank, patch));
    if (it == m_noteNames.end()) {
        return E_FAIL;
    }
    HandOut(it->second, names);
    // Success is S_FALSE here, with the list handed out, so a caller must not test for S_OK alone.
    return S_FALSE;
}

HRESULT STDMETHODCALLTYPE CInstrument::GetControllerNames(IMfxNameList **names) {
    CAutoLock lock(&m_lock);
    if (!names) {
        return E_POINTER;
    }
    const HRESULT result = CreateControllerNames();
    // No second look at the pointer follows: a builder that succeeds must have left the list in
    // place.
    return FAILED(result) ? result : HandOut(m_controllerNames, names);
}

HRESULT STDMETHODCALLTYPE CInstrument::GetRPNNames(IMfxNameList **names) {
    CAutoLock lock(&m_lock);
    if (!names) {
        return E_POINTER;
    }
    const HRESULT result = CreateRPNNames();
    return FAILED(result) ? result : HandOut(m_rpnNames, names);
}

HRESULT STDMETHODCALLTYPE CInstrument::GetNRPNNames(IMfxNameList **names) {
    CAutoLock lock(&m_lock);
    if (!names) {
        return E_POINTER;
    }
    const HRESULT result = CreateNRPNNames();
    return FAILED(result) ? result : HandOut(m_nrpnNames, names);
}

CStringMap *CInstrument::NewList(const char *suffix, int count) const {
    Wexel::Core::CString title(m_name);
    title.Append(suffix);
    CStringMap *list = new (std::nothrow) CStringMap(title.GetCString(), count);
    if (list) {
        // This is the instrument's own reference, held until its destructor.
        list->AddRef();
    }
    return list;
}

HRESULT CInstrument::CreateList(CStringMap *&list, const char *suffix, int count) {
    // An existing list is kept, so pointers already handed out stay the ones in use.
    if (!list) {
        list = NewList(suffix, count);
        if (!list) {
            return E_OUTOFMEMORY;
        }
    }
    return S_OK;
}

HRESULT CInstrument::CreatePatchNames(int bank) {
    CAutoLock lock(&m_lock);
    if (m_patchNames.count(bank)) {
        return S_OK;
    }
    CStringMap *list = NewList(" Patches", 128);
    if (!list) {
        return E_OUTOFMEMORY;
    }
    m_patchNames[bank] = list;
    list->SetName(0, "Sine");
    list->SetName(1, "Square");
    list->SetName(2, "Saw-Tooth");
    return S_OK;
}

HRESULT CInstrument::CreateNoteNames(int bank, int patch) {
    CAutoLock lock(&m_lock);
    const int key = NoteListKey(bank, patch);
    if (m_noteNames.count(key)) {
        return S_OK;
    }
    CStringMap *list = NewList(" Notes", 128);
    if (!list) {
        return E_OUTOFMEMORY;
    }
    m_noteNames[key] = list;
    return S_OK;
}

HRESULT CInstrument::CreateControllerNames() {
    CAutoLock lock(&m_lock);
    // CreateList also succeeds for an existing list, so the two names below are written again,
    // with the same text, on later requests.
    const HRESULT result = CreateList(m_controllerNames, " Controllers", 128);
    if (SUCCEEDED(result)) {
        m_controllerNames->SetName(7, "Volume");
        m_controllerNames->SetName(10, "Pan");
    }
    return result;
}

HRESULT CInstrument::CreateRPNNames() {
    CAutoLock lock(&m_lock);
    return CreateList(m_rpnNames, " RPNs", 16383);
}

HRESULT CInstrument::CreateNRPNNames() {
    CAutoLock lock(&m_lock);
    return CreateList(m_nrpnNames, " NRPNs", 16383);
}

} // namespace DXPlugin
} // namespace WexelExt
