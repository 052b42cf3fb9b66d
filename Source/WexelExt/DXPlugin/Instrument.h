#pragma once

#include "Platform/DXiHost/MfxInstrument.h"
#include "Platform/DirectShowBase/CritSec.h"
#include "Platform/DirectShowBase/Unknown.h"
#include "Wexel/Core/Containers/String.h"

#include <map>

namespace WexelExt {
namespace DXPlugin {

class CStringMap;

// The instrument a soft-synth host sees in the plug-in: its name and its name lists (three patch
// names per bank, the volume and pan controllers, empty note, RPN and NRPN lists), each made on
// first request and kept. The reference count is interlocked: hosts hold the instrument and its
// lists from several threads. The instrument, like each list, counts as an object of the module
// while it lives: a host may hold it after the filter went.
class CInstrument : public IMfxInstrument {
public:
    explicit CInstrument(const char *name);
    CInstrument(const CInstrument &) = delete;
    CInstrument &operator=(const CInstrument &) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void **result) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetName(char *text, int size) override;
    HRESULT STDMETHODCALLTYPE GetArray(LONG **values, int *count) override;
    HRESULT STDMETHODCALLTYPE PatchQuery1(int bank, int patch) override;
    HRESULT STDMETHODCALLTYPE PatchQuery2(int bank, int patch) override;
    HRESULT STDMETHODCALLTYPE GetPatchNames(int bank, IMfxNameList **names) override;
    HRESULT STDMETHODCALLTYPE GetNoteNames(int bank, int patch, IMfxNameList **names) override;
    HRESULT STDMETHODCALLTYPE GetControllerNames(IMfxNameList **names) override;
    HRESULT STDMETHODCALLTYPE GetRPNNames(IMfxNameList **names) override;
    HRESULT STDMETHODCALLTYPE GetNRPNNames(IMfxNameList **names) override;

protected:
    virtual ~CInstrument();

    // The list builders: each makes its list when there is none yet (E_OUTOFMEMORY when it cannot).
    virtual HRESULT CreatePatchNames(int bank);
    virtual HRESULT CreateNoteNames(int bank, int patch);
    virtual HRESULT CreateControllerNames();
    virtual HRESULT CreateRPNNames();
    virtual HRESULT CreateNRPNNames();

private:
    using CLists = std::map<int, CStringMap *>;

    static bool IsValidBank(int bank);
    static bool IsValidPatch(int patch);
    CStringMap *NewList(const char *suffix, int count) const;
    HRESULT CreateList(CStringMap *&list, const char *suffix, int count);
    static HRESULT HandOut(CStringMap *list, IMfxNameList **names);

    DirectShowBase::CBaseObject m_moduleObject{L"Instrument"};
    DirectShowBase::CCritSec m_lock;
    volatile LONG m_refCount = 0;
    Wexel::Core::CString m_name;
    CStringMap *m_controllerNames = nullptr;
    CStringMap *m_rpnNames = nullptr;
    CStringMap *m_nrpnNames = nullptr;
    CLists m_patchNames;
    // Keyed by (bank << 16) | (patch & 0xFFFF).
    CLists m_noteNames;
};

} // namespace DXPlugin
} // namespace WexelExt
